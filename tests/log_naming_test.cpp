#include "convert/log_naming.hpp"

#include <gtest/gtest.h>

#include "support/scoring_group_letter.hpp"

namespace meridox {
namespace {

TEST(LogNaming, DataFileInTheLogsDirectory)
{
    const std::tuple<Text, Text, int> cases[] = {
        {"07099601.log", "ZV960907.DAT", 1},
        {"04029603.LOG", "ZV960204.DAT", 3},
        {"31129920.Log", "ZV991231.DAT", 20},
        {"01010000.log", "ZV000101.DAT", 0},
        {"logs/07099602.log", "logs/ZV960907.DAT", 2},
        {"/home/qq0qqq/2024/15062499.log", "/home/qq0qqq/2024/ZV240615.DAT", 99},
        {"C:\\LOG\\04029603.LOG", "C:\\LOG\\ZV960204.DAT", 3},
        {"a b/07099601.log", "a b/ZV960907.DAT", 1},
    };
    for (const auto& [log, dataFile, darcGroup] : cases) {
        SCOPED_TRACE(log);
        const auto naming = nameByRule(log);
        ASSERT_TRUE(naming.has_value());
        EXPECT_EQ(naming->dataFile, dataFile);
        EXPECT_EQ(naming->darcGroup, darcGroup);
    }
}

TEST(LogNaming, NamesOutsideTheRule)
{
    for (const char* log :
         {"0709961.log", "070996011.log", "0709960a.log", "x7099601.log", "gpl.log", "00099601.log",
          "32099601.log", "07009601.log", "07139601.log", "07099601.dat", " 7099601.log",
          "07099601.log.bak", "07099601log", "sub/0709960.log", "07099601.log/", "+7099601.log"}) {
        EXPECT_FALSE(nameByRule(log).has_value()) << log;
    }
}

TEST(LogNaming, ScoringGroupTable)
{
    const std::pair<int, char> table[] = {
        {1, 'C'},  {2, 'C'},  {3, 'E'},  {4, 'E'},  {5, 'G'},  {6, 'G'},  {7, 'H'},
        {8, 'H'},  {9, 'I'},  {10, 'I'}, {11, 'J'}, {12, 'J'}, {13, 'K'}, {14, 'K'},
        {15, 'L'}, {16, 'L'}, {17, 'M'}, {18, 'M'}, {19, 'N'}, {20, 'N'},
    };
    for (const auto& [darcGroup, letter] : table) {
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofDarcGroup(darcGroup)), letter) << darcGroup;
    }
    for (const int darcGroup : {0, 21, 99, -1}) {
        EXPECT_FALSE(ScoringGroup::ofDarcGroup(darcGroup).has_value()) << darcGroup;
    }
}

TEST(LogNaming, ExtensionAddedOnlyWhenMissing)
{
    const std::tuple<Text, Text, Text> cases[] = {
        {"07099601", ".LOG", "07099601.LOG"},
        {"07099601.log", ".LOG", "07099601.log"},
        {"07099601.Log", ".LOG", "07099601.Log"},
        {"ZV960907", ".DAT", "ZV960907.DAT"},
        {"zv960907.dat", ".DAT", "zv960907.dat"},
        {"a.dat", ".LOG", "a.dat.LOG"},
        {"a.log ", ".LOG", "a.log .LOG"},
        {"log", ".LOG", "log.LOG"},
        {".LOG", ".LOG", ".LOG"},
    };
    for (const auto& [answer, extension, name] : cases) {
        EXPECT_EQ(withExtension(answer, extension), name) << answer;
    }
}

}  // namespace
}  // namespace meridox
