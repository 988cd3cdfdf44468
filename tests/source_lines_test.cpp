// The source read by whole lines, as an EDI log is, and the look at its start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/source_file.hpp"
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
    const std::string_view start = source.lookAhead(20);
    EXPECT_TRUE(start.starts_with("line 0\r\nline 1\r\n"));
    EXPECT_EQ(source.readLine().item, "line 0");
    EXPECT_EQ(source.readItem().item, "line 1");
}

TEST(SourceLines, UTF16TextGivesNoStartAndNoLine)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), std::string("\xff\xfe[\0R\0E\0G\0\r\0\n\0", 14));
    SourceFile source;
    source.open(dir.file("day.edi"));
    EXPECT_TRUE(source.lookAhead(20).empty());
    const ReadResult read = source.readLine();
    EXPECT_EQ(read.kind, Kind::endOfSource);
    EXPECT_EQ(read.end, SourceEnd::utf16);
}

TEST(SourceLines, FromAPipeTheLookTakesWhatHasCome)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // More than the 512 bytes that tell UTF-16, which the first look waits for.
    const std::string remarks = "PRemarks=" + std::string(600, 'x');
    const std::string first = "[REG1TEST;1]\r\n" + remarks + "\r\n";
    ASSERT_EQ(::write(ends[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    SourceFile source;
    source.open("/dev/fd/" + std::to_string(ends[0]));
    // Two lines of twenty have come; the look does not wait for more.
    EXPECT_EQ(source.lookAhead(20), first);
    ::close(ends[1]);
    const Lines read = readLines(source);
    EXPECT_EQ(read.lines, (std::vector<Text>{"[REG1TEST;1]", remarks}));
    ::close(ends[0]);
}

}  // namespace
}  // namespace meridox
