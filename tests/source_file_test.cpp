#include "files/source_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/failure.hpp"
#include "process/stop_request.hpp"
#include "support/program_runner.hpp"

namespace meridox {
namespace {

using Kind = ReadResult::Kind;

struct Reading {
    std::vector<Text> items;
    Kind end = Kind::item;  // what came instead of the next item
};

class SourceFileTest : public ::testing::Test {
protected:
    Text fileWith(const std::string& content) const
    {
        std::string path = directory_ + "/source.log";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    // Every item up to the first read that gives none; after it the source
    // has ended.
    static Reading readAll(SourceFile& source)
    {
        Reading reading;
        for (ReadResult read = source.readItem();; read = source.readItem()) {
            if (read.kind != Kind::item) {
                reading.end = read.kind;
                break;
            }
            reading.items.emplace_back(read.item);
        }
        EXPECT_EQ(source.readItem().kind, Kind::endOfSource);
        return reading;
    }

    Reading readAll(const std::string& content) const
    {
        SourceFile source;
        source.open(fileWith(content));
        return readAll(source);
    }

    testing::TempDirectory temp_;
    std::string directory_ = temp_.path();
};

TEST_F(SourceFileTest, ItemsOfSmallFiles)
{
    struct Case {
        const char* what;
        std::string content;
        std::vector<Text> items;
    };
    const std::vector<Case> cases = {
        {"five CR LF lines", "a\r\nb\r\nc\r\nd\r\ne\r\n", {"a", "b", "c", "d", "e"}},
        {"last line without line end", "a\r\nb\r\nc\r\nd\r\ne", {"a", "b", "c", "d", "e"}},
        {"comma splits", "02.09.1995,14:00\r\n", {"02.09.1995", "14:00"}},
        {"TAB up to the next tab stop", "QQ1ABC\tJO40XP\r\n", {"QQ1ABC  JO40XP"}},
        {"other control bytes kept",
         "a\x01"
         "b\x7f\r\nc",
         {"a\x01"
          "b\x7f",
          "c"}},
        {"quote without a second one",
         "\"abc, def\r\nx\ty\x1a"
         "z",
         {"abc, def\r\nx\ty\x1az"}},
        {"blank after comma skipped", "abc, def\r\n", {"abc", "def"}},
        {"empty line", "first\r\n\r\nthird\r\n", {"first", "", "third"}},
        {"leading blanks skipped, trailing kept", "   call  \r\n", {"call  "}},
        {"Ctrl-Z ends the item and the file",
         "ab\x1a"
         "cd\r\nef\r\n",
         {"ab"}},
        {"Ctrl-Z at the start",
         "\x1a"
         "abc\r\n",
         {}},
        {"LF alone ends a line", "one\ntwo\n three\r\nfour", {"one", "two", "three", "four"}},
        {"LF lines as CR LF lines", "a\n\nb, c\n", {"a", "", "b", "c"}},
        {"CR, LF CR, CR CR LF", "a\rb\n\rc\r\r\n", {"a", "b", "", "c", ""}},
        {"LF inside a quoted item stays", "\"a\nb\"\nc\n", {"a\nb", "c"}},
        {"TABs before LF", "a\tb\t\nc", {"a       b       ", "c"}},
        {"lone CR ends the item", "a\rb", {"a", "b"}},
        {"comma before the line end", "a,\r\nb", {"a", "", "b"}},
        {"quote inside a plain item", "ab\"c\r\n", {"ab\"c"}},
        {"quoted item with comma", "\"a,b\" \t\n ,next\r\n", {"a,b", "next"}},
        {"quoted item then CR LF", "\"x\"\r\n\"y\"", {"x", "y"}},
        {"quoted item, lone CR consumed", "\"x\"\ry", {"x", "y"}},
        {"quoted item then other text", "\"x\"y,z", {"x", "y", "z"}},
        {"Ctrl-Z inside quotes",
         "\"a\x1a"
         "b\"\r\n",
         {"a\x1a"
          "b"}},
        {"Ctrl-Z after quotes",
         "\"a\"\x1a"
         "b",
         {"a"}},
        {"lone quote", "\"", {""}},
        {"empty file", "", {}},
        {"blanks only", "     ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reading reading = readAll(c.content);
        EXPECT_EQ(reading.items, c.items);
        EXPECT_EQ(reading.end, Kind::endOfSource);
    }
}

TEST_F(SourceFileTest, OverLongItemIsSkippedToItsEnd)
{
    struct Case {
        std::size_t length;
        bool quoted;
    };
    // 200000 characters also cross refills of the read buffer.
    const std::vector<Case> cases = {{32750, false}, {32751, false}, {200000, false},
                                     {32750, true},  {32751, true},  {200000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.quoted ? " quoted" : " plain"));
        const std::string longText(c.length, 'x');
        SourceFile source;
        source.open(fileWith((c.quoted ? "\"" + longText + "\"" : longText) + "\r\nnext\r\n"));
        const ReadResult read = source.readItem();
        if (c.length <= maxTextLength) {
            EXPECT_EQ(read.kind, Kind::item);
            EXPECT_EQ(read.item, longText);
        } else {
            EXPECT_EQ(read.kind, Kind::tooLong);
        }
        const Reading rest = readAll(source);
        EXPECT_EQ(rest.items, std::vector<Text>{"next"});
        EXPECT_EQ(rest.end, Kind::endOfSource);
    }
}

// A line length prime to the buffer size makes the refills fall at every
// offset of a line: inside leading blanks, between CR and LF, after a quote,
// right before and after a line feed alone.
TEST_F(SourceFileTest, BufferRefillsSplitLinesAnywhere)
{
    struct Case {
        std::string line;
        std::vector<Text> items;
    };
    const std::vector<Case> cases = {
        {"   ab\r\n", {"ab"}},
        {"\"ab\"   \r\n", {"ab"}},
        {"a\tb\r\n", {"a       b"}},
        {"abcdef\r", {"abcdef"}},
        {"   abc\n", {"abc"}},
        {"a\tbc\n", {"a       bc"}},
        // TABs at the start are skipped like blanks, but still count columns.
        {" \t x\tyz\n", {"x      yz"}},
        {"1234567\tx\t\r\n", {"1234567 x       "}},
        // Items after a comma or a quoted item go on counting on their line.
        {"ab,\tc\td\r\n", {"ab", "c       d"}},
        {"\"q\tq\"\tz\tw\n", {"q\tq", "z       w"}},
        {"\"ab\"  \n", {"ab"}},
        {"abcdef\n", {"abcdef"}},
        {"ab\ncd\r\n", {"ab", "cd"}},
    };
    constexpr std::size_t lineCount = 80000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string content;
        for (std::size_t i = 0; i < lineCount; ++i) {
            content += c.line;
        }
        const Reading reading = readAll(content);
        EXPECT_EQ(reading.end, Kind::endOfSource);
        ASSERT_EQ(reading.items.size(), lineCount * c.items.size());
        for (std::size_t i = 0; i < reading.items.size(); ++i) {
            ASSERT_EQ(reading.items[i], c.items[i % c.items.size()]) << "item " << i;
        }
    }
}

// Only a quoted item that holds a line end is flagged, an over-long one too.
TEST_F(SourceFileTest, QuotedItemAcrossLineEndsIsFlagged)
{
    struct Case {
        const char* what;
        std::string content;
        bool spanned;
    };
    const std::vector<Case> cases = {
        {"CR LF inside", "\"a\r\nb\"\r\n", true}, {"LF inside", "\"a\nb\"\n", true},
        {"CR inside", "\"a\rb\"", true},          {"one line", "\"a,b\"\r\n", false},
        {"plain item", "a\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFile source;
        source.open(fileWith(c.content + "next\r\n"));
        EXPECT_EQ(source.readItem().spannedLines, c.spanned);
        const ReadResult next = source.readItem();
        EXPECT_EQ(next.item, "next");
        EXPECT_FALSE(next.spannedLines);
    }
    // An item too long to take still tells how far its quote reached.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "unclosed");
        SourceFile source;
        source.open(fileWith("\"" + std::string(40000, 'z') + "\r\n" +
                             (closed ? "\"\r\nnext\r\n" : "next\r\n")));
        const ReadResult read = source.readItem();
        EXPECT_EQ(read.kind, Kind::tooLong);
        EXPECT_TRUE(read.spannedLines);
        EXPECT_EQ(read.unclosed, !closed);
    }
}

// The read buffer ends at every offset of a line with TABs: inside the run
// before a TAB, on the TAB, between CR and LF, inside a quoted item.
TEST_F(SourceFileTest, TabStopsWhereverTheBufferEnds)
{
    constexpr std::size_t bufferSize = std::size_t{64} * 1024;
    struct Case {
        std::string line;
        std::vector<Text> items;
    };
    const std::vector<Case> cases = {
        {"ab\tc\td\r\n", {"ab      c       d"}},     {" \t\tx\tyz\n", {"x       yz"}},
        {"1234567\t8\r\n", {"1234567 8"}},           {"ab,\tc\r\n", {"ab", "c"}},
        {"\"a\tb\"\tc\td\n", {"a\tb", "c       d"}},
    };
    for (const Case& c : cases) {
        for (std::size_t into = 0; into <= c.line.size(); ++into) {
            SCOPED_TRACE(c.line + " cut after " + std::to_string(into));
            // Lines of 100 bytes and one shorter, so that the line starts
            // `into` bytes before the end of the first buffer.
            const std::size_t fillerSize = bufferSize - into;
            const std::string fillerLine = std::string(98, 'f') + "\r\n";
            std::string content;
            std::vector<Text> items;
            for (std::size_t k = 0; k < fillerSize / fillerLine.size(); ++k) {
                content += fillerLine;
                items.emplace_back(98, 'f');
            }
            const std::size_t rest = fillerSize % fillerLine.size();
            if (rest == 1) {
                content += "\n";
                items.emplace_back();
            } else if (rest > 1) {
                content += std::string(rest - 2, 'g') + "\r\n";
                items.emplace_back(rest - 2, 'g');
            }
            content += c.line + c.line;
            items.insert(items.end(), c.items.begin(), c.items.end());
            items.insert(items.end(), c.items.begin(), c.items.end());
            const Reading reading = readAll(content);
            EXPECT_EQ(reading.end, Kind::endOfSource);
            EXPECT_EQ(reading.items, items);
        }
    }
}

// The longest item counts the blanks that its TABs stand for.
TEST_F(SourceFileTest, BlanksOfTabsCountTowardsTheLongestItem)
{
    const std::string fits = std::string(maxTextLength - 10, 'x') + "\t" + std::string(6, 'y');
    const std::string tooLong = std::string(maxTextLength - 6, 'x') + "\ty";
    SourceFile source;
    source.open(fileWith(fits + "\r\n" + tooLong + "\r\nnext\r\n"));
    const ReadResult first = source.readItem();
    ASSERT_EQ(first.kind, Kind::item);
    EXPECT_EQ(first.item.size(), maxTextLength);
    EXPECT_EQ(first.item.substr(maxTextLength - 10, 4), "    ");
    EXPECT_EQ(source.readItem().kind, Kind::tooLong);
    EXPECT_EQ(source.readItem().item, "next");
}

// Why the source ended: only text behind the end mark counts as hidden.
TEST_F(SourceFileTest, EndMarkTailIsTold)
{
    struct Case {
        const char* what;
        std::string content;
        SourceEnd end;
    };
    const std::vector<Case> cases = {
        {"end of the file", "a\r\n", SourceEnd::fileEnd},
        {"end mark alone", "a\r\n\x1a", SourceEnd::endMark},
        {"end mark and blank space", "a\r\n\x1a\x1a \t\r\n\n\x1a  ", SourceEnd::endMark},
        {"end mark after blanks and TABs", "a\r\n \t\x1a\r\n", SourceEnd::endMark},
        {"end mark inside an item", "a\x1a\r\n", SourceEnd::endMark},
        {"text after the end mark", "a\r\n\x1a\r\nb\r\n", SourceEnd::textAfterEndMark},
        {"text after many end marks", "a\x1a" + std::string(100000, '\x1a') + "b",
         SourceEnd::textAfterEndMark},
        {"a NUL after the end mark", std::string("a\r\n\x1a\0", 5), SourceEnd::textAfterEndMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFile source;
        source.open(fileWith(c.content));
        const ReadResult first = source.readItem();
        EXPECT_EQ(first.item, "a");
        const ReadResult end = source.readItem();
        EXPECT_EQ(end.kind, Kind::endOfSource);
        EXPECT_EQ(end.end, c.end);
        // Ended for good: the text behind the mark is never read.
        const ReadResult again = source.readItem();
        EXPECT_EQ(again.kind, Kind::endOfSource);
        EXPECT_EQ(again.end, c.end);
    }
}

TEST_F(SourceFileTest, QuotedItemWithoutItsClosingQuoteIsTold)
{
    struct Case {
        const char* what;
        std::string content;
        bool spanned;
        bool unclosed;
    };
    const std::vector<Case> cases = {
        {"closed across lines", "\"a\r\nb\"\r\nc\r\n", true, false},
        {"unclosed across lines", "\"a\r\nb\r\nc\r\n", true, true},
        {"unclosed on the last line", "a\r\n\"b", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFile source;
        source.open(fileWith(c.content));
        bool spanned = false;
        bool unclosed = false;
        for (ReadResult read = source.readItem(); read.kind == Kind::item;
             read = source.readItem()) {
            spanned = spanned || read.spannedLines;
            unclosed = unclosed || read.unclosed;
        }
        EXPECT_EQ(spanned, c.spanned);
        EXPECT_EQ(unclosed, c.unclosed);
    }
}

// UTF-16 text gives no item at all, whatever it holds.
TEST_F(SourceFileTest, Utf16TextEndsAtOnce)
{
    const std::string littleEndian("R\0u\0f\0:\0 \0Q\0\r\0\n\0", 16);
    const std::string bigEndian("\0R\0u\0f\0:\0 \0Q\0\r\0\n", 16);
    struct Case {
        const char* what;
        std::string content;
        Utf16Kind kind;
    };
    const std::vector<Case> cases = {
        {"little endian with mark", "\xff\xfe" + littleEndian, Utf16Kind::littleEndian},
        {"little endian", littleEndian, Utf16Kind::littleEndian},
        {"big endian with mark", "\xfe\xff" + bigEndian, Utf16Kind::bigEndian},
        {"big endian", bigEndian, Utf16Kind::bigEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFile source;
        source.open(fileWith(c.content));
        const ReadResult read = source.readItem();
        EXPECT_EQ(read.kind, Kind::endOfSource);
        EXPECT_EQ(read.end, SourceEnd::utf16);
        EXPECT_EQ(source.utf16Kind(), c.kind);
        EXPECT_EQ(source.readItem().end, SourceEnd::utf16);
    }
}

TEST_F(SourceFileTest, ReadErrorCarriesItsErrnoThenTheFileEnds)
{
    // Reading the start of the own address space fails with EIO.
    SourceFile source;
    try {
        source.open("/proc/self/mem");
    } catch (const Failure&) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    const ReadResult read = source.readItem();
    EXPECT_EQ(read.kind, Kind::readError);
    EXPECT_EQ(read.error, EIO);
    EXPECT_EQ(source.readItem().kind, Kind::endOfSource);
}

TEST_F(SourceFileTest, FileNumberStates)
{
    SourceFile source;
    const ReadResult closed = source.readItem();
    EXPECT_EQ(closed.kind, Kind::readError);
    EXPECT_EQ(closed.error, EBADF);
    source.close();  // never opened: nothing happens

    const Text name = fileWith("first\r\n");
    source.open(name);
    EXPECT_THROW(source.open(name), std::logic_error);
    EXPECT_EQ(source.readItem().item, "first");
    source.close();
    EXPECT_FALSE(source.isOpen());

    source.open(name);
    EXPECT_EQ(source.readItem().item, "first");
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
    // Whether the signal comes before or during the wait, the read ends.
    std::thread interrupter([] { ::kill(::getpid(), SIGINT); });
    int signalNumber = 0;
    try {
        (void)source.readItem();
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
    const Reading plainItems = readAll(plain);
    for (std::size_t split = 1; split < examinedUtf16Bytes; ++split) {
        SCOPED_TRACE(split);
        {
            SourceFile source;
            const SplitPipe pipe(source, utf16, split);
            const ReadResult read = source.readItem();
            EXPECT_EQ(read.kind, Kind::endOfSource);
            EXPECT_EQ(read.end, SourceEnd::utf16);
            EXPECT_EQ(source.utf16Kind(), Utf16Kind::littleEndian);
        }
        SourceFile source;
        const SplitPipe pipe(source, plain, split);
        const Reading reading = readAll(source);
        EXPECT_EQ(reading.items, plainItems.items);
        EXPECT_EQ(reading.end, Kind::endOfSource);
        EXPECT_EQ(source.utf16Kind(), Utf16Kind::none);
    }
}

}  // namespace
}  // namespace meridox
