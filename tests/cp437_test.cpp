/*
 * Checks the mapping between code page 437 and UTF-8 in both directions. The round trip over the
 * codes shows that nothing is lost, and the fixed samples pin the actual glyphs, since a table
 * with two glyphs swapped would pass the round trip as well. The remaining tests cover input that
 * has no code: utf8ToCp437 drops it, nameToCp437 marks it with a question mark.
 */
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace meridox {
namespace {

TEST(Cp437, EveryCodeButZeroComesBackFromItsGlyph)
{
    std::set<std::string> seen;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const Text byte(1, static_cast<char>(code));
        const std::string glyph = cp437ToUtf8(byte);
        EXPECT_EQ(glyph, cp437Glyph(static_cast<unsigned char>(code)));
        // Two codes with the same glyph could not both be read back, so each glyph may turn up
        // only once.
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph shared with another code";
        EXPECT_EQ(utf8ToCp437(glyph), byte);
    }
    // Code 0 draws a blank, which reads back as the blank.
    EXPECT_EQ(cp437ToUtf8(Text(1, '\0')), " ");
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(Text(1, '\0'))), " ");
}

// 0xE1 and 0xE6 are pinned to the sharp s and the micro sign, not to the Greek beta and mu that
// look like them.
TEST(Cp437, SampleGlyphs)
{
    const struct {
        unsigned char code;
        const char* utf8;
    } cases[] = {
        {0x01, "\u263A"}, {0x02, "\u263B"}, {0x07, "\u2022"}, {0x0D, "\u266A"}, {0x14, "\u00B6"},
        {0x15, "\u00A7"}, {0x1B, "\u2190"}, {0x1F, "\u25BC"}, {0x20, " "},      {0x41, "A"},
        {0x7E, "~"},      {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0x81, "\u00FC"}, {0x84, "\u00E4"},
        {0x8E, "\u00C4"}, {0x94, "\u00F6"}, {0x99, "\u00D6"}, {0x9A, "\u00DC"}, {0x9E, "\u20A7"},
        {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xE6, "\u00B5"},
        {0xF8, "\u00B0"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(cp437Glyph(c.code), c.utf8);
    }
}

TEST(Cp437, GermanTextBothWays)
{
    const Text cp437 =
        "Logb\x81"
        "cher f\x81r \x84\x94\x81\x8E\x99\x9A\xE1";
    const std::string utf8 = "Logbücher für äöüÄÖÜß";
    EXPECT_EQ(cp437ToUtf8(cp437), utf8);
    EXPECT_EQ(utf8ToCp437(utf8), cp437);
}

TEST(Cp437, ControlCodesMapToThemselves)
{
    // Codes below 32 can be reached in two ways: code point 1 and the glyph U+263A both give code
    // 1. This keeps tabs and line ends intact.
    for (char32_t code = 0; code < 32; ++code) {
        EXPECT_EQ(cp437FromCodePoint(code), static_cast<int>(code));
    }
    EXPECT_EQ(cp437FromCodePoint(127), 127);
    EXPECT_EQ(utf8ToCp437(std::string("a\tb\r\n", 5)), "a\tb\r\n");
    // The length must be given, since a string built from the bare literal would end at the zero
    // byte and be empty.
    EXPECT_EQ(utf8ToCp437(std::string("\0", 1)), std::string("\0", 1));
}

// A well-formed character without a code counts once, so the three bytes of the euro sign give one
// "?", while the two bytes of the overlong form give two. A broken lead byte does not swallow what
// follows: in "\xC3z" the z survives.
TEST(Cp437, CharactersWithoutCodeAndBrokenBytesAreDropped)
{
    // Typed keys drop them; file names show "?" in their place.
    const struct {
        const char* utf8;
        const char* cp437;
        const char* name;
    } cases[] = {
        {"a\u20ACb", "ab", "a?b"},      // euro sign
        {"x\U0001F600y", "xy", "x?y"},  // outside the basic plane
        {"\xFFz", "z", "?z"},           // never a UTF-8 byte
        {"\x80z", "z", "?z"},           // continuation without a lead
        {"\xC3z", "z", "?z"},           // lead broken off by an ASCII byte
        {"\xC0\xAF", "", "??"},         // overlong "/"
        {"ok\xC3", "ok", "ok?"},        // cut off at the end
        {"\xC3\xA4\xC3", "\x84", "\x84?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437);
        EXPECT_EQ(nameToCp437(c.utf8), c.name);
    }
    EXPECT_EQ(utf8ToCp437("\xED\xA0\x80"), "");  // surrogate
    // Code 0 is a valid result, so a missing code has to be told apart by a negative value.
    EXPECT_EQ(cp437FromCodePoint(0x20AC), -1);
}

}  // namespace
}  // namespace meridox
