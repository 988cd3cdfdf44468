#include "text/utf16_detection.hpp"

#include <gtest/gtest.h>

#include <string>

namespace meridox {
namespace {

// A text of ASCII and Latin-1 characters as UTF-16 in either byte order.
std::string asUtf16(const std::string& latin1, bool littleEndian)
{
    std::string wide;
    for (const char c : latin1) {
        wide += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return wide;
}

// A line of 72 box drawing characters and its line end: U+2500 (a NUL as
// its low byte) or U+2550 (no NUL at all).
std::string boxLine(bool littleEndian, char low = '\0')
{
    std::string line;
    for (int k = 0; k < 72; ++k) {
        line += littleEndian ? std::string{low, '\x25'} : std::string{'\x25', low};
    }
    return line + asUtf16("\r\n", littleEndian);
}

std::string doubleBoxLine(bool littleEndian)
{
    return boxLine(littleEndian, '\x50');
}

TEST(Utf16Detection, Table)
{
    const std::string header = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD\r\n";
    struct Case {
        const char* what;
        std::string start;
        Utf16Kind kind;
    };
    const Case cases[] = {
        {"log in code page 437", header + "M\x81nchen\r\n", Utf16Kind::none},
        {"empty", "", Utf16Kind::none},
        {"one byte", "R", Utf16Kind::none},
        {"little endian mark alone", "\xff\xfe", Utf16Kind::littleEndian},
        {"big endian mark alone", "\xfe\xff", Utf16Kind::bigEndian},
        {"little endian with mark", "\xff\xfe" + asUtf16(header, true), Utf16Kind::littleEndian},
        {"little endian", asUtf16(header, true), Utf16Kind::littleEndian},
        {"big endian", asUtf16(header, false), Utf16Kind::bigEndian},
        // A character outside Latin-1 has no NUL: the others still tell.
        {"little endian with a euro sign",
         asUtf16("QQ0", true) + "\xac\x20" + asUtf16(header, true), Utf16Kind::littleEndian},
        // U+2500 has its NUL on the other side, U+2550 none: whatever a log
        // holds, its ASCII and its line ends tell.
        {"little endian with a box line first", boxLine(true) + asUtf16(header, true),
         Utf16Kind::littleEndian},
        {"big endian with a box line first", boxLine(false) + asUtf16(header, false),
         Utf16Kind::bigEndian},
        {"little endian, three box lines first",
         boxLine(true) + boxLine(true) + boxLine(true) + asUtf16(header, true),
         Utf16Kind::littleEndian},
        {"big endian, double box lines first",
         doubleBoxLine(false) + doubleBoxLine(false) + doubleBoxLine(false) +
             asUtf16(header, false),
         Utf16Kind::bigEndian},
        {"little endian, U+2500 among the characters",
         asUtf16("Rufzeichen: QQ0QQQ/P", true) + std::string("\0\x25", 2) +
             asUtf16(" Locator: JN58TD\r\n", true),
         Utf16Kind::littleEndian},
        {"a single NUL in a text", header + std::string(1, '\0') + header, Utf16Kind::none},
        {"a few NULs in a text",
         header + std::string(2, '\0') + header + std::string(1, '\0') + header + header + header,
         Utf16Kind::none},
        {"NULs on both sides", std::string(8, '\0'), Utf16Kind::none},
        {"few NULs in every other place", std::string("a\0bcdefghijklmnop", 17), Utf16Kind::none},
        // A line of single bytes before the text cuts the pairs one byte off.
        {"little endian behind a line of three bytes", "ab\n" + asUtf16(header, true),
         Utf16Kind::littleEndian},
        {"big endian behind a line of three bytes", "ab\n" + asUtf16(header, false),
         Utf16Kind::bigEndian},
        {"little endian behind a line of four bytes", "abc\n" + asUtf16(header, true),
         Utf16Kind::littleEndian},
        {"big endian behind a CR LF line", "a\r\n" + asUtf16(header, false), Utf16Kind::bigEndian},
        {"big endian with a euro sign first", "\x20\xac" + asUtf16(header, false),
         Utf16Kind::bigEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detectUtf16(c.start), c.kind);
    }
}

// What iconv -f must be told to read the text back, mark or no mark.
TEST(Utf16Detection, IconvName)
{
    const std::string header = "Rufzeichen: QQ0QQQ/P\r\n";
    EXPECT_EQ(iconvNameOfUtf16(header), "");
    EXPECT_EQ(iconvNameOfUtf16(asUtf16(header, true)), "UTF-16LE");
    EXPECT_EQ(iconvNameOfUtf16(asUtf16(header, false)), "UTF-16BE");
    EXPECT_EQ(iconvNameOfUtf16("\xff\xfe" + asUtf16(header, true)), "UTF-16");
    EXPECT_EQ(iconvNameOfUtf16("\xfe\xff" + asUtf16(header, false)), "UTF-16");
}

}  // namespace
}  // namespace meridox
