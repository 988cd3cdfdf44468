#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"

namespace meridox {
namespace {

TEST(CommandLine, SourceAndTargetExactlyAsGiven)
{
    const std::tuple<std::vector<Text>, Text, Text, bool> cases[] = {
        {{"a.log", "b.dat"}, "a.log", "b.dat", false},
        {{"x"}, "x", "", false},
        {{" a.log", "b.dat "}, " a.log", "b.dat ", false},
        {{"", ""}, "", "", false},
        {{"my log.log", "my target.dat"}, "my log.log", "my target.dat", false},
        // A shell expands *.log into many names: more than two are refused later.
        {{"a.log", "b.dat", "notes"}, "a.log", "b.dat notes", true},
        {{"a.log", "b.dat", ""}, "a.log", "b.dat ", true},
    };
    for (const auto& [names, source, target, extra] : cases) {
        SCOPED_TRACE(::testing::PrintToString(names));
        const RunFiles result = filesFromCommandLine(names);
        EXPECT_EQ(result.sourceName, source);
        EXPECT_EQ(result.targetName, target);
        // The screen shows the names as given.
        EXPECT_EQ(result.shownSource, source);
        EXPECT_EQ(result.shownTarget, target);
        EXPECT_EQ(result.extraNames, extra);
        EXPECT_EQ(result.thirdName, extra ? names[2] : Text());
    }
}

TEST(CommandLine, ConfirmationLineNamesSourceFirst)
{
    EXPECT_EQ(confirmationLine("a.log", "b.dat"), "a.log wird in b.dat konvertiert!");
}

TEST(ScoringGroup, LetterRule)
{
    const std::pair<Text, Text> cases[] = {
        {"", "C"},     {"E", "E"},    {"N", "N"},     {"O", "C"}, {"3", "C"},
        {"e432", "E"}, {"o144", "C"}, {"A", "A"},     {"a", "A"}, {"n", "N"},
        {"@", "C"},    {"\x84", "C"}, {"Mixed", "M"},
    };
    for (const auto& [answer, letter] : cases) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(scoringGroupFromAnswer(answer).text(), letter);
    }
}

TEST(Dialogue, OnlyTheFirstItemOfAnAnswerCounts)
{
    const std::vector<std::pair<Text, Text>> cases = {
        {"  ABC ", "ABC "}, {"abc,def", "abc"}, {" \"a,b\" c", "a,b"}, {"\"abc", "abc"},
        {"", ""},           {"   ", ""},        {"\tx", "x"},          {"\n x,", "x"},
        {",first", ""},     {"a\"b,c", "a\"b"},
    };
    for (const auto& [answer, item] : cases) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(firstItemOf(answer), item);
    }
}

}  // namespace
}  // namespace meridox
