#include "cli/invocation.hpp"

#include <gtest/gtest.h>

#include "support/scoring_group_letter.hpp"

namespace meridox {
namespace {

using Names = std::vector<std::string>;

struct StartCase {
    Names arguments;
    StartMode mode;
    Names names;
    std::optional<char> group = std::nullopt;
    bool force = false;
    bool quiet = false;
};

TEST(Invocation, ModesOptionsAndNames)
{
    const StartCase cases[] = {
        {{}, StartMode::dialogue, {}},
        {{"-h"}, StartMode::helpOnly, {}},
        {{"-?"}, StartMode::helpOnly, {}},
        {{"-H"}, StartMode::helpOnly, {}},
        {{"--help"}, StartMode::help, {}},
        {{"--version"}, StartMode::version, {}},
        {{"--he"}, StartMode::help, {}},
        {{"-q", "a.log", "--help"}, StartMode::help, {"a.log"}, std::nullopt, false, true},
        {{"a.log", "b.dat"}, StartMode::twoNames, {"a.log", "b.dat"}},
        {{"a.log"}, StartMode::batch, {"a.log"}},
        {{"a.LOG", "sub/B.Log"}, StartMode::batch, {"a.LOG", "sub/B.Log"}},
        {{"a.log", "b.dat", "c.log"}, StartMode::twoNames, {"a.log", "b.dat", "c.log"}},
        {{"notes"}, StartMode::twoNames, {"notes"}},
        // Names exactly as given: blanks stay, an empty argument is a name.
        {{" a.log", "b.dat "}, StartMode::twoNames, {" a.log", "b.dat "}},
        {{"", ""}, StartMode::twoNames, {"", ""}},
        {{"", "a.log"}, StartMode::twoNames, {"", "a.log"}},
        {{"   "}, StartMode::twoNames, {"   "}},
        {{""}, StartMode::twoNames, {""}},
        {{"/?"}, StartMode::twoNames, {"/?"}},
        {{" -h"}, StartMode::twoNames, {" -h"}},
        {{"-g", "C", "-", "-"}, StartMode::twoNames, {"-", "-"}, 'C'},
        {{"a.log", "-"}, StartMode::twoNames, {"a.log", "-"}},
        {{"-g", "C", "a.log", "a.dat"}, StartMode::twoNames, {"a.log", "a.dat"}, 'C'},
        {{"-ge", "x.log"}, StartMode::batch, {"x.log"}, 'E'},
        {{"--group=n", "x.log"}, StartMode::batch, {"x.log"}, 'N'},
        {{"--gr", "A", "x.log"}, StartMode::batch, {"x.log"}, 'A'},
        {{"-g", "C", "-g", "E", "x.log"}, StartMode::batch, {"x.log"}, 'E'},
        {{"-fq", "x.log"}, StartMode::batch, {"x.log"}, std::nullopt, true, true},
        {{"--force", "--quiet", "x.log"}, StartMode::batch, {"x.log"}, std::nullopt, true, true},
        {{"-q"}, StartMode::dialogue, {}, std::nullopt, false, true},
        // Options between the names count too; after -- everything is a name.
        {{"x.log", "-q", "y.log"}, StartMode::batch, {"x.log", "y.log"}, std::nullopt, false, true},
        {{"--", "-h"}, StartMode::twoNames, {"-h"}},
        {{"--", "-v.log", "--help"}, StartMode::twoNames, {"-v.log", "--help"}},
        {{"-q", "--", "-x.log"}, StartMode::batch, {"-x.log"}, std::nullopt, false, true},
        {{"--"}, StartMode::dialogue, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const Invocation result = parseCommandLine(c.arguments);
        EXPECT_EQ(result.mode, c.mode) << result.usageMessage;
        EXPECT_EQ(result.names, c.names);
        EXPECT_EQ(testing::letterOf(result.options.scoringGroup), c.group);
        EXPECT_EQ(result.options.force, c.force);
        EXPECT_EQ(result.options.quiet, c.quiet);
        EXPECT_TRUE(result.usageMessage.empty());
    }
}

TEST(Invocation, GroupAutoLeavesTheGroupToTheLog)
{
    const struct {
        Names arguments;
        bool fromLog;
        std::optional<char> group;
    } cases[] = {
        {{"-g", "auto", "-", "-"}, true, std::nullopt},
        {{"--group=auto", "a.log"}, true, std::nullopt},
        {{"-g", "C", "-g", "auto", "a.log"}, true, std::nullopt},
        {{"-g", "auto", "-g", "E", "a.log"}, false, 'E'},
        {{"a.log"}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const Invocation result = parseCommandLine(c.arguments);
        EXPECT_TRUE(result.usageMessage.empty()) << result.usageMessage;
        EXPECT_EQ(result.options.groupFromLog, c.fromLog);
        EXPECT_EQ(testing::letterOf(result.options.scoringGroup), c.group);
    }
    EXPECT_TRUE(writesToStandardOutput(parseCommandLine({"-g", "C", "a.log", "-"})));
    EXPECT_FALSE(writesToStandardOutput(parseCommandLine({"-g", "C", "-", "a.dat"})));
    EXPECT_FALSE(writesToStandardOutput(parseCommandLine({"a.log", "-", "b"})));
}

TEST(Invocation, RefusalsNameTheArgumentAndPointToHelp)
{
    const std::pair<Names, std::string> cases[] = {
        {{"-v"}, "meridox: -v: unbekannte Option"},
        {{"--helpp"}, "meridox: --helpp: unbekannte Option"},
        {{"-help"}, "meridox: -help: unbekannte Option"},
        {{"-qx", "a.log"}, "meridox: -qx: unbekannte Option"},
        {{"-h", "b.dat"}, "meridox: -h: unbekannte Option"},
        {{"-h "}, "meridox: -h : unbekannte Option"},
        {{"", "-h"}, "meridox: -h: unbekannte Option"},
        {{"-q", "-h"}, "meridox: -h: unbekannte Option"},
        {{"a.log", "-?"}, "meridox: -?: unbekannte Option"},
        {{"--h=1"}, "meridox: --h=1: Option ohne Wert"},
        {{"--force=yes", "a.log"}, "meridox: --force=yes: Option ohne Wert"},
        {{"-g", "z", "a.log"}, "meridox: z: keine Wertungsgruppe A bis N"},
        {{"--group=CD", "a.log"}, "meridox: CD: keine Wertungsgruppe A bis N"},
        {{"--group=", "a.log"}, "meridox: '': keine Wertungsgruppe A bis N"},
        {{"-g", "O", "a.log"}, "meridox: O: keine Wertungsgruppe A bis N"},
        {{"a.log", "-g"}, "meridox: -g: Wertungsgruppe fehlt"},
        {{"--group"}, "meridox: --group: Wertungsgruppe fehlt"},
        // The keys cannot come from standard input when the log does.
        {{"-", "a.dat"}, "meridox: -: Standardeingabe als Quelle nur mit -g"},
        {{"-"}, "meridox: -: Standardeingabe als Quelle nur mit -g"},
        {{"-g", "auto", "-g", "Auto", "-", "a.dat"}, "meridox: Auto: keine Wertungsgruppe A bis N"},
        // The first fault is the one told, even before --help.
        {{"-v", "--help"}, "meridox: -v: unbekannte Option"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const Invocation result = parseCommandLine(arguments);
        EXPECT_EQ(result.mode, StartMode::usageError);
        EXPECT_EQ(result.usageMessage, message + " (Hilfe: meridox --help)");
    }
}

}  // namespace
}  // namespace meridox
