#include "cli/usage_text.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(UsageText, UsageLinesFirstThenOptionsWithinEightyColumns)
{
    const auto& lines = usageHeadLines();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[0], "Aufruf: meridox [OPTION]... QUELLE ZIEL");
    EXPECT_EQ(lines[1], "        meridox [OPTION]... LOG...");
    EXPECT_EQ(lines[2], "        meridox");
    for (const char* option :
         {"-g, --group=BUCHSTABE", "-f, --force", "-q, --quiet", "--help", "--version"}) {
        bool found = false;
        for (const auto& line : lines) {
            found = found || line.find(option) != Text::npos;
        }
        EXPECT_TRUE(found) << option;
    }
    for (const auto& line : lines) {
        // One code page 437 byte is one column.
        EXPECT_LE(line.size(), 80U) << line;
    }
}

}  // namespace
}  // namespace meridox
