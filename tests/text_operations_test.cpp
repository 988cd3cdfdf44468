#include "text/text_operations.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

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
