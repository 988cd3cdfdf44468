#include "text/text_operations.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace meridox {
namespace {

TEST(TextOperations, WindowsAreCutAtTheEnd)
{
    const Text ten = "0123456789";
    EXPECT_EQ(midPart(ten, 11, 1), "");
    EXPECT_EQ(midPart(ten, 9, 6), "89");
    EXPECT_EQ(midPart(ten, 1, 0), "");
    EXPECT_EQ(leftPart(ten, 0), "");
    EXPECT_EQ(leftPart(ten, 20), ten);
}

TEST(TextOperations, IllegalArgumentsAreRefused)
{
    const Text ten = "0123456789";
    EXPECT_THROW((void)midPart(ten, 0, 1), std::invalid_argument);
    EXPECT_THROW((void)midPart(ten, 1, -1), std::invalid_argument);
    EXPECT_THROW((void)leftPart(ten, -1), std::invalid_argument);
    EXPECT_THROW((void)charCode(""), std::invalid_argument);
    EXPECT_THROW((void)charText(256), std::invalid_argument);
    EXPECT_THROW((void)charText(-1), std::invalid_argument);
}

TEST(TextOperations, CharacterCodesAreUnsigned)
{
    EXPECT_EQ(charCode(Text(1, '\0')), 0);
    EXPECT_EQ(charCode("\x84"), 132);
    EXPECT_EQ(charText(148), "\x94");
    EXPECT_EQ(charText(0), Text(1, '\0'));
}

TEST(TextOperations, UpperCaseKnowsTheGermanLetters)
{
    EXPECT_EQ(upperCase("jn58td"), "JN58TD");
    // a-umlaut, o-umlaut, u-umlaut, e-acute, n-tilde, a-ring, c-cedilla
    EXPECT_EQ(upperCase("\x84\x94\x81\x82\xa4\x86\x87"), "\x8e\x99\x9a\x90\xa5\x8f\x80");
    EXPECT_EQ(upperCase("\xe1"), "\xe1");  // sharp s stays
    EXPECT_EQ(upperCase("{@[`"), "{@[`");
}

TEST(TextOperations, BlanksAreOnlyCodeThirtyTwo)
{
    EXPECT_EQ(removeBlanks("   "), "");
    EXPECT_EQ(removeBlanks(" Q Q\t1 "), "QQ\t1");
}

}  // namespace
}  // namespace meridox
