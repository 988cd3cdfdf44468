// The source as bytes: UTF-16, read errors, the file number, waits on a pipe.
#include "files/source_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/failure.hpp"
#include "process/stop_request.hpp"
#include "reader/column_item_reader.hpp"
#include "support/source_items.hpp"

namespace meridox {
namespace {

using Kind = ReadResult::Kind;
using testing::ItemReading;

class SourceFileTest : public testing::SourceItemsTest {};

// UTF-16 text gives no item at all, whatever it holds.
TEST_F(SourceFileTest, Utf16TextEndsAtOnce)
{
    const std::string littleEndian("R\0u\0f\0:\0 \0Q\0\r\0\n\0", 16);
    const std::string bigEndian("\0R\0u\0f\0:\0 \0Q\0\r\0\n", 16);
    struct Case {
        const char* what;
        std::string content;
        std::string_view iconvName;
    };
    const std::vector<Case> cases = {
        {"little endian with mark", "\xff\xfe" + littleEndian, "UTF-16"},
        {"little endian", littleEndian, "UTF-16LE"},
        {"big endian with mark", "\xfe\xff" + bigEndian, "UTF-16"},
        {"big endian", bigEndian, "UTF-16BE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFile source;
        source.open(fileWith(c.content));
        ColumnItemReader items(source);
        const ReadResult read = items.next();
        EXPECT_EQ(read.kind, Kind::endOfSource);
        EXPECT_EQ(read.end, SourceEnd::utf16);
        EXPECT_EQ(source.utf16Name(), c.iconvName);
        EXPECT_EQ(items.next().end, SourceEnd::utf16);
    }
}

TEST_F(SourceFileTest, ReadErrorCarriesItsErrnoThenTheFileEnds)
{
    // Reading the start of the own address space fails with EIO.
    SourceFile source;
    try {
        source.open(Text("/proc/self/mem"));
    } catch (const Failure&) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    ColumnItemReader items(source);
    const ReadResult read = items.next();
    EXPECT_EQ(read.kind, Kind::readError);
    EXPECT_EQ(read.error, EIO);
    EXPECT_EQ(items.next().kind, Kind::endOfSource);
}

TEST_F(SourceFileTest, FileNumberStates)
{
    SourceFile source;
    ColumnItemReader items(source);
    const ReadResult closed = items.next();
    EXPECT_EQ(closed.kind, Kind::readError);
    EXPECT_EQ(closed.error, EBADF);
    source.close();  // never opened: nothing happens

    const Text name = fileWith("first\r\n");
    source.open(name);
    EXPECT_THROW(source.open(name), std::logic_error);
    EXPECT_EQ(items.next().item, "first");
    source.close();
    EXPECT_FALSE(source.isOpen());

    source.open(name);
    EXPECT_EQ(items.next().item, "first");
}

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

TEST_F(SourceFileTest, CtrlCEndsAReadThatWaitsOnAPipe)
{
    installStopHandlers();
    clearStopRequest();
    const std::string fifo = directory_ + "/fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so the read waits instead of seeing the end.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    SourceFile source;
    source.open(fifo);
    ColumnItemReader items(source);
    // Whether the signal comes before or during the wait, the read ends.
    std::thread interrupter([] { ::kill(::getpid(), SIGINT); });
    int signalNumber = 0;
    try {
        (void)items.next();
    } catch (const StopRequested& stop) {
        signalNumber = stop.cause() == StopCause::signal ? stop.signalNumber() : -1;
    }
    interrupter.join();
    EXPECT_EQ(signalNumber, SIGINT);
    ::close(writer);
    clearStopRequest();
}

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

// A source whose first bytes arrive through a pipe in two pieces, split at
// `split`; the rest follows once the reader waits for it.
class SplitPipe {
public:
    SplitPipe(SourceFile& source, const std::string& content, std::size_t split)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        reader_ = ends[0];
        writer_ = ends[1];
        source.open("/dev/fd/" + std::to_string(reader_));
        writeAll(content.substr(0, split));
        rest_ = content.substr(split);
        source.setBeforeWait([this] {
            if (writer_ >= 0) {
                writeAll(rest_);
                ::close(writer_);
                writer_ = -1;
            }
        });
    }
    ~SplitPipe()
    {
        if (writer_ >= 0) {
            ::close(writer_);
        }
        ::close(reader_);
    }
    SplitPipe(const SplitPipe&) = delete;
    SplitPipe& operator=(const SplitPipe&) = delete;

private:
    void writeAll(const std::string& bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::write(writer_, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(count, 0);
            done += static_cast<std::size_t>(count);
        }
    }
    int reader_ = -1;
    int writer_ = -1;
    std::string rest_;
};

std::string littleEndianOf(const std::string& latin1)
{
    std::string wide;
    for (const char c : latin1) {
        wide += std::string{c, '\0'};
    }
    return wide;
}

TEST_F(SourceFileTest, Utf16IsToldHoweverThePipeSplitsTheFirstBlock)
{
    // A ruler of U+2500 first, then a log in ASCII: no byte order mark.
    std::string ruler;
    for (int k = 0; k < 72; ++k) {
        ruler += std::string("\0\x25", 2);
    }
    const std::string utf16 =
        ruler + littleEndianOf(
                    "\r\nRufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: "
                    "1\r\n07.09.1996   14:03   QQ1ABC         59001     59003     "
                    "JO40XP      325\r\n07.09.1996   14:07   QQ2CBA/P       59002     "
                    "57011     JO54VC      663\r\n");
    ASSERT_GT(utf16.size(), examinedUtf16Bytes);
    std::string plain;
    while (plain.size() < 2 * examinedUtf16Bytes) {
        plain += "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n";
    }
    const ItemReading plainItems = readAll(plain);
    for (std::size_t split = 1; split < examinedUtf16Bytes; ++split) {
        SCOPED_TRACE(split);
        {
            SourceFile source;
            const SplitPipe pipe(source, utf16, split);
            ColumnItemReader items(source);
            const ReadResult read = items.next();
            EXPECT_EQ(read.kind, Kind::endOfSource);
            EXPECT_EQ(read.end, SourceEnd::utf16);
            EXPECT_EQ(source.utf16Name(), "UTF-16LE");
        }
        SourceFile source;
        const SplitPipe pipe(source, plain, split);
        const ItemReading reading = readAll(source);
        EXPECT_EQ(reading.items, plainItems.items);
        EXPECT_EQ(reading.end, Kind::endOfSource);
        EXPECT_EQ(source.utf16Name(), "");
    }
}

}  // namespace
}  // namespace meridox
