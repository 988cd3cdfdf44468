#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include "app/dialogue.hpp"

namespace meridox {
namespace {

struct CommandLineCase {
    std::vector<Text> arguments;
    RunMode runMode;
    Text sourceName;
    Text targetName;
    bool extraNames = false;
};

TEST(CommandLine, ModesAndNames)
{
    const CommandLineCase cases[] = {
        {{}, RunMode::dialogue, "", ""},
        // Every argument is a name as given: blanks stay, empty ones count.
        {{"   "}, RunMode::commandLine, "   ", ""},
        {{""}, RunMode::commandLine, "", ""},
        {{"", ""}, RunMode::commandLine, "", ""},
        {{"a.log", " b.dat"}, RunMode::commandLine, "a.log", " b.dat"},
        {{" a.log ", "b.dat "}, RunMode::commandLine, " a.log ", "b.dat "},
        {{"-h"}, RunMode::helpOnly, "", ""},
        {{"-?"}, RunMode::helpOnly, "", ""},
        {{"-H"}, RunMode::helpOnly, "", ""},
        {{" -h"}, RunMode::commandLine, " -h", ""},
        {{"", "-h"}, RunMode::commandLine, "", "-h"},
        {{"-h", ""}, RunMode::commandLine, "-h", ""},
        {{"-h "}, RunMode::commandLine, "-h ", ""},
        {{"-help"}, RunMode::commandLine, "-help", ""},
        {{"/?"}, RunMode::commandLine, "/?", ""},
        {{"/h"}, RunMode::commandLine, "/h", ""},
        {{"-h", "b.dat"}, RunMode::commandLine, "-h", "b.dat"},
        {{"a.log", "b.dat"}, RunMode::commandLine, "a.log", "b.dat"},
        // A shell expands *.log into many names: more than two are refused later.
        {{"a.log", "b.dat", "notes"}, RunMode::commandLine, "a.log", "b.dat notes", true},
        {{"a.log", "b.log", "c.log", "d.log"},
         RunMode::commandLine,
         "a.log",
         "b.log c.log d.log",
         true},
        {{"a.log", "b.dat", ""}, RunMode::commandLine, "a.log", "b.dat ", true},
        {{"", "a.log", "b.dat"}, RunMode::commandLine, "", "a.log b.dat", true},
        {{"A.Log"}, RunMode::commandLine, "A.Log", ""},
        {{"x"}, RunMode::commandLine, "x", ""},
        // Quoting keeps blanks inside a name.
        {{"my log.log", "my target.dat"}, RunMode::commandLine, "my log.log", "my target.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine result = parseCommandLine(c.arguments);
        EXPECT_EQ(result.runMode, c.runMode);
        EXPECT_EQ(result.sourceName, c.sourceName);
        EXPECT_EQ(result.targetName, c.targetName);
        EXPECT_EQ(result.extraNames, c.extraNames);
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
        EXPECT_EQ(scoringGroupFromAnswer(answer), letter);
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
