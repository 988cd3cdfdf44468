#include "text/text_operations.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(TextOperations, WindowsAreCutAtTheEnd)
{
    const std::string_view ten = "0123456789";
    EXPECT_EQ(textWindow(ten, 10, 1), "");
    EXPECT_EQ(textWindow(ten, 11, 1), "");
    EXPECT_EQ(textWindow(ten, 8, 6), "89");
    EXPECT_EQ(textWindow(ten, 0, 0), "");
    EXPECT_EQ(textWindow(ten, 0, 20), ten);
    EXPECT_EQ(textWindow("", 0, 1), "");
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
