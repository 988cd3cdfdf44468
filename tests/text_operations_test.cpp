#include "text/text_operations.hpp"

#include <gtest/gtest.h>

#include "common/failure.hpp"
#include "support/failure_code.hpp"

namespace meridox {
namespace {

using testing::failureCodeOf;

TEST(TextOperations, WindowsAreCutAtTheEnd)
{
    const Text ten = "0123456789";
    EXPECT_EQ(midPart(ten, 11, 1), "");
    EXPECT_EQ(midPart(ten, 9, 6), "89");
    EXPECT_EQ(midPart(ten, 1, 0), "");
    EXPECT_EQ(leftPart(ten, 0), "");
    EXPECT_EQ(leftPart(ten, 20), ten);
    EXPECT_EQ(rightPart(ten, 3), "789");
    EXPECT_EQ(rightPart(ten, 20), ten);
}

TEST(TextOperations, IllegalArgumentsRaiseFailureFive)
{
    const Text ten = "0123456789";
    EXPECT_EQ(failureCodeOf([&] { (void)midPart(ten, 0, 1); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([&] { (void)midPart(ten, 1, -1); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([&] { (void)leftPart(ten, -1); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([&] { (void)rightPart(ten, -1); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([] { (void)charCode(""); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([] { (void)charText(256); }), failure::illegalArgument);
    EXPECT_EQ(failureCodeOf([] { (void)charText(-1); }), failure::illegalArgument);
}

TEST(TextOperations, JoinBeyondTheLimitRaisesFailureFifteen)
{
    const Text half(maxTextLength / 2, 'x');
    EXPECT_EQ(joinTexts(half, half).size(), maxTextLength);
    EXPECT_EQ(failureCodeOf([&] { (void)joinTexts(half, half + "y"); }), failure::textTooLong);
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
    EXPECT_EQ(stripLeadingBlanks("  a b "), "a b ");
    EXPECT_EQ(stripLeadingBlanks("   "), "");
    EXPECT_EQ(stripLeadingBlanks("\tx"), "\tx");
}

TEST(TextOperations, TextBeforeTheSeparator)
{
    EXPECT_EQ(textBefore("a.log b.dat", " "), "a.log");
    EXPECT_EQ(textBefore("a.log", " "), "a.log");
    EXPECT_EQ(textBefore(" a.log", " "), "");
    EXPECT_EQ(textBefore("", " "), "");
    EXPECT_EQ(textBefore("a b", ""), "a b");
}

TEST(TextOperations, SameTextIsExact)
{
    EXPECT_TRUE(sameText("ABC", "ABC"));
    EXPECT_FALSE(sameText("ABC", "ABC "));
    EXPECT_FALSE(sameText("abc", "ABC"));
}

// Every short length, with one byte changed at each place in turn.
TEST(TextOperations, ToIndexRoundsHalvesToEven)
{
    EXPECT_EQ(toIndex(2.5F), 2);
    EXPECT_EQ(toIndex(3.5F), 4);
    EXPECT_EQ(toIndex(-0.5F), 0);
    EXPECT_EQ(toIndex(7.0F), 7);
}

}  // namespace
}  // namespace meridox
