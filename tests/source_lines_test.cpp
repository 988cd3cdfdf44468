// The source read by whole lines, as an EDI log is, and the look at its start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files/source_file.hpp"
#include "reader/column_item_reader.hpp"
#include "reader/edi_lines.hpp"
#include "support/program_runner.hpp"

namespace meridox {
namespace {

using Kind = ReadResult::Kind;
using testing::TempDirectory;
using testing::writeFile;

struct Lines {
    std::vector<Text> lines;
    ReadResult last;  // what came instead of the next line
};

Lines readLines(SourceFile& source)
{
    Lines read;
    for (ReadResult line = source.readLine();; line = source.readLine()) {
        if (line.kind != Kind::item) {
            read.last = line;
            return read;
        }
        read.lines.emplace_back(line.item);
    }
}

Lines linesOf(const std::string& content)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), content);
    SourceFile source;
    source.open(dir.file("day.edi"));
    return readLines(source);
}

TEST(SourceLines, WholeLinesWithEveryLineEnd)
{
    const struct {
        const char* what;
        std::string content;
        std::vector<Text> lines;
    } cases[] = {
        {"CR LF", "a,b\r\n\"c\r\n", {"a,b", "\"c"}},
        {"LF", "a;b\n\n  c\t\n", {"a;b", "", "  c\t"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"no end on the last line", "a\r\nb", {"a", "b"}},
        {"a lone CR before LF ends twice", "a\r\r\nb\n", {"a", "", "b"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines read = linesOf(c.content);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.last.kind, Kind::endOfSource);
        EXPECT_EQ(read.last.end, SourceEnd::fileEnd);
    }
}

TEST(SourceLines, TheEndMarkEndsTheLineAndAtItsStartTheSource)
{
    const Lines quiet = linesOf("a\r\nb\x1a\r\n\x1a\x1a \r\n");
    EXPECT_EQ(quiet.lines, (std::vector<Text>{"a", "b"}));
    EXPECT_EQ(quiet.last.end, SourceEnd::endMark);
    const Lines hiding = linesOf(
        "a\r\n\x1a"
        "day 2\r\n");
    EXPECT_EQ(hiding.lines, std::vector<Text>{"a"});
    EXPECT_EQ(hiding.last.end, SourceEnd::textAfterEndMark);
}

TEST(SourceLines, LinesAcrossTheReadBufferAndTooLongOnes)
{
    // Lines of 1000 bytes do not fall on the 64 KiB edges of the buffer.
    std::string content;
    std::vector<Text> expected;
    for (int k = 0; k < 200; ++k) {
        expected.emplace_back(999, static_cast<char>('a' + k % 26));
        content += expected.back() + "\r\n";
    }
    const Text tooLong(maxTextLength + 1, 'x');
    const Lines read = linesOf(content + tooLong + "\r\nlast\r\n");
    EXPECT_EQ(read.lines, expected);
    EXPECT_EQ(read.last.kind, Kind::tooLong);

    const TempDirectory dir;
    writeFile(dir.file("long.edi"), tooLong + "\nlast\n");
    SourceFile source;
    source.open(dir.file("long.edi"));
    EXPECT_EQ(source.readLine().kind, Kind::tooLong);
    const Lines rest = readLines(source);
    EXPECT_EQ(rest.lines, std::vector<Text>{"last"});
}

TEST(SourceLines, TheLookAtTheStartConsumesNothing)
{
    const TempDirectory dir;
    std::string content;
    for (int k = 0; k < 30; ++k) {
        content += "line " + std::to_string(k) + "\r\n";
    }
    writeFile(dir.file("day.edi"), content);
    SourceFile source;
    source.open(dir.file("day.edi"));
    const std::string_view start = source.lookAhead(ediIdentifierLines, startsEdiLog);
    EXPECT_TRUE(start.starts_with("line 0\r\nline 1\r\n"));
    EXPECT_EQ(source.readLine().item, "line 0");
    ColumnItemReader items(source);
    EXPECT_EQ(items.next().item, "line 1");
}

TEST(SourceLines, UTF16TextGivesNoStartAndNoLine)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), std::string("\xff\xfe[\0R\0E\0G\0\r\0\n\0", 14));
    SourceFile source;
    source.open(dir.file("day.edi"));
    EXPECT_TRUE(source.lookAhead(ediIdentifierLines, startsEdiLog).empty());
    const ReadResult read = source.readLine();
    EXPECT_EQ(read.kind, Kind::endOfSource);
    EXPECT_EQ(read.end, SourceEnd::utf16);
}

// A pipe whose writer hands its parts over with a pause before each but the
// first and then keeps its end open, so that only the look's own rule ends
// the look, not the end of the source.
class SlowPipe {
public:
    explicit SlowPipe(std::vector<std::string> parts)
    {
        int ends[2];
        if (::pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        reader_ = ends[0];
        writer_ = std::thread([this, write = ends[1], parts = std::move(parts)] {
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (k > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                }
                (void)!::write(write, parts[k].data(), parts[k].size());
            }
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; });
            closed_ = true;
            ::close(write);
        });
    }
    SlowPipe(const SlowPipe&) = delete;
    SlowPipe& operator=(const SlowPipe&) = delete;
    ~SlowPipe()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_one();
        writer_.join();
        ::close(reader_);
    }
    [[nodiscard]] std::string path() const { return "/dev/fd/" + std::to_string(reader_); }
    // Whether the writer has closed its end, which it does only when released
    // or after ten seconds.
    [[nodiscard]] bool closed()
    {
        const std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    int reader_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    bool closed_ = false;
    std::thread writer_;
};

// Lines of mail headers, more than the 512 bytes that tell UTF-16.
std::string mailLines(std::size_t lines, std::string_view end)
{
    std::string text;
    for (std::size_t k = 0; k < lines; ++k) {
        text += "X-Header-" + std::to_string(k) + ": " + std::string(40, 'x');
        text += end;
    }
    return text;
}

std::string columnLines(int from, int count)
{
    std::string text;
    for (int k = from; k < from + count; ++k) {
        text += "QQ" + std::to_string(k) + "ABC 1200 59 001 59 001 JO40XP\r\n";
    }
    return text;
}

TEST(SourceLines, FromAPipeTheLookWaitsUntilItDecides)
{
    const std::string remarks = "PRemarks=" + std::string(600, 'x') + "\r\n";
    const struct {
        const char* name;
        std::vector<std::string> parts;
        bool edi;
    } cases[] = {
        {"the identifier line ends: no further line is waited for",
         {"[REG1TEST;1]\r\n" + remarks},
         true},
        {"the identifier after 600 bytes of mail lines",
         {mailLines(12, "\n"), "[REG1TEST;1]\nTName=Test\n"},
         true},
        {"the identifier split across the parts",
         {mailLines(12, "\n") + "  [reg1", "test;1]\n"},
         true},
        {"a CR LF ends one line", {mailLines(15, "\r\n"), "[REG1TEST;1]\r\n"}, true},
        {"a CR LF split across the parts",
         {mailLines(12, "\r\n") + "X\r", "\n[REG1TEST;1]\r\n"},
         true},
        {"a column log: twenty line ends", {columnLines(0, 10), columnLines(10, 15)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlowPipe pipe(c.parts);
        SourceFile source;
        source.open(pipe.path());
        int waits = 0;
        source.setBeforeWait([&waits] { ++waits; });
        std::string all;
        for (const std::string& part : c.parts) {
            all += part;
        }
        const std::string_view start = source.lookAhead(ediIdentifierLines, startsEdiLog);
        EXPECT_EQ(start, all);
        EXPECT_EQ(startsEdiLog(start), c.edi);
        // The look ended by its own rule, with the source still open.
        EXPECT_FALSE(pipe.closed());
        if (c.parts.size() > 1) {
            EXPECT_GE(waits, 1);
        }
        EXPECT_EQ(source.readLine().item, all.substr(0, all.find_first_of("\r\n")));
    }
}

TEST(SourceLines, FromAPipeTheLookStopsAtTheEnd)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string content = columnLines(0, 3);
    ASSERT_EQ(::write(ends[1], content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    ::close(ends[1]);
    SourceFile source;
    source.open("/dev/fd/" + std::to_string(ends[0]));
    EXPECT_EQ(source.lookAhead(ediIdentifierLines, startsEdiLog), content);
    const Lines read = readLines(source);
    EXPECT_EQ(read.lines.size(), 3U);
    EXPECT_EQ(read.last.kind, Kind::endOfSource);
    ::close(ends[0]);
}

}  // namespace
}  // namespace meridox
