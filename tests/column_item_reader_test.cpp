// The column table's items as they are cut from the bytes of a source.
#include "reader/column_item_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/source_file.hpp"
#include "support/source_items.hpp"

namespace meridox {
namespace {

using Kind = ReadResult::Kind;
using testing::ItemReading;

class ColumnItemReaderTest : public testing::SourceItemsTest {};

TEST_F(ColumnItemReaderTest, ItemsOfSmallFiles)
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
        const ItemReading reading = readAll(c.content);
        EXPECT_EQ(reading.items, c.items);
        EXPECT_EQ(reading.end, Kind::endOfSource);
    }
}

TEST_F(ColumnItemReaderTest, OverLongItemIsSkippedToItsEnd)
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
        ColumnItemReader items(source);
        const ReadResult read = items.next();
        if (c.length <= maxTextLength) {
            EXPECT_EQ(read.kind, Kind::item);
            EXPECT_EQ(read.item, longText);
        } else {
            EXPECT_EQ(read.kind, Kind::tooLong);
        }
        const ItemReading rest = readAll(items);
        EXPECT_EQ(rest.items, std::vector<Text>{"next"});
        EXPECT_EQ(rest.end, Kind::endOfSource);
    }
}

// A line length prime to the buffer size makes the refills fall at every
// offset of a line: inside leading blanks, between CR and LF, after a quote,
// right before and after a line feed alone.
TEST_F(ColumnItemReaderTest, BufferRefillsSplitLinesAnywhere)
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
        const ItemReading reading = readAll(content);
        EXPECT_EQ(reading.end, Kind::endOfSource);
        ASSERT_EQ(reading.items.size(), lineCount * c.items.size());
        for (std::size_t i = 0; i < reading.items.size(); ++i) {
            ASSERT_EQ(reading.items[i], c.items[i % c.items.size()]) << "item " << i;
        }
    }
}

// Only a quoted item that holds a line end is flagged, an over-long one too.
TEST_F(ColumnItemReaderTest, QuotedItemAcrossLineEndsIsFlagged)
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
        ColumnItemReader items(source);
        EXPECT_EQ(items.next().spannedLines, c.spanned);
        const ReadResult next = items.next();
        EXPECT_EQ(next.item, "next");
        EXPECT_FALSE(next.spannedLines);
    }
    // An item too long to take still tells how far its quote reached.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "unclosed");
        SourceFile source;
        source.open(fileWith("\"" + std::string(40000, 'z') + "\r\n" +
                             (closed ? "\"\r\nnext\r\n" : "next\r\n")));
        ColumnItemReader items(source);
        const ReadResult read = items.next();
        EXPECT_EQ(read.kind, Kind::tooLong);
        EXPECT_TRUE(read.spannedLines);
        EXPECT_EQ(read.unclosed, !closed);
    }
}

// The read buffer ends at every offset of a line with TABs: inside the run
// before a TAB, on the TAB, between CR and LF, inside a quoted item.
TEST_F(ColumnItemReaderTest, TabStopsWhereverTheBufferEnds)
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
            const ItemReading reading = readAll(content);
            EXPECT_EQ(reading.end, Kind::endOfSource);
            EXPECT_EQ(reading.items, items);
        }
    }
}

// The longest item counts the blanks that its TABs stand for.
TEST_F(ColumnItemReaderTest, BlanksOfTabsCountTowardsTheLongestItem)
{
    const std::string fits = std::string(maxTextLength - 10, 'x') + "\t" + std::string(6, 'y');
    const std::string tooLong = std::string(maxTextLength - 6, 'x') + "\ty";
    SourceFile source;
    source.open(fileWith(fits + "\r\n" + tooLong + "\r\nnext\r\n"));
    ColumnItemReader items(source);
    const ReadResult first = items.next();
    ASSERT_EQ(first.kind, Kind::item);
    EXPECT_EQ(first.item.size(), maxTextLength);
    EXPECT_EQ(first.item.substr(maxTextLength - 10, 4), "    ");
    EXPECT_EQ(items.next().kind, Kind::tooLong);
    EXPECT_EQ(items.next().item, "next");
}

// Why the source ended: only text behind the end mark counts as hidden.
TEST_F(ColumnItemReaderTest, EndMarkTailIsTold)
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
        ColumnItemReader items(source);
        const ReadResult first = items.next();
        EXPECT_EQ(first.item, "a");
        const ReadResult end = items.next();
        EXPECT_EQ(end.kind, Kind::endOfSource);
        EXPECT_EQ(end.end, c.end);
        // Ended for good: the text behind the mark is never read.
        const ReadResult again = items.next();
        EXPECT_EQ(again.kind, Kind::endOfSource);
        EXPECT_EQ(again.end, c.end);
    }
}

TEST_F(ColumnItemReaderTest, QuotedItemWithoutItsClosingQuoteIsTold)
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
        ColumnItemReader items(source);
        bool spanned = false;
        bool unclosed = false;
        for (ReadResult read = items.next(); read.kind == Kind::item; read = items.next()) {
            spanned = spanned || read.spannedLines;
            unclosed = unclosed || read.unclosed;
        }
        EXPECT_EQ(spanned, c.spanned);
        EXPECT_EQ(unclosed, c.unclosed);
    }
}

}  // namespace
}  // namespace meridox
