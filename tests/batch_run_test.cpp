// The loop over many logs, with a stand-in for the conversion of one log.
#include "app/batch_run.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "files/case_lookup.hpp"
#include "files/file_names.hpp"
#include "files/target_file.hpp"
#include "support/program_runner.hpp"
#include "support/scoring_group_letter.hpp"
#include "support/screen_in_file.hpp"

namespace meridox {
namespace {

using testing::readFile;
using testing::TempDirectory;
using testing::writeFile;

using BatchRun = testing::ScreenInFile;

struct Call {
    Text log;
    Text dataFile;
    ScoringGroup group;
};

TEST_F(BatchRun, FirstStatusThatIsNotZeroAndEveryLogTried)
{
    const Text d = dir_.path() + "/";
    std::vector<Call> calls;
    const ConvertLog convert = [&](const Text& log, const Text& dataFile, ScoringGroup group,
                                   CaseLookup&) {
        calls.push_back({log, dataFile, group});
        writeFile(dataFile, "new");
        // The second day's source ends early.
        return LogConversion{log.find("0809") != Text::npos ? RunEnd::itemLimit : RunEnd::normal,
                             true};
    };
    const std::vector<Text> logs = {d + "07099601.log", d + "08099603.log", d + "x.log",
                                    d + "07099602.log", d + "09099605.LOG"};
    EXPECT_EQ(convertLogs(*console_, logs, StartOptions{}, convert), RunEnd::itemLimit);
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].dataFile, d + "ZV960907.DAT");
    EXPECT_EQ(calls[0].group.letter(), 'C');
    EXPECT_EQ(calls[1].dataFile, d + "ZV960908.DAT");
    EXPECT_EQ(calls[1].group.letter(), 'E');
    EXPECT_EQ(calls[2].dataFile, d + "ZV960909.DAT");
    EXPECT_EQ(calls[2].group.letter(), 'G');
    EXPECT_EQ(screen(), logs[0] + " wird in " + d + "ZV960907.DAT konvertiert!\n\n" + logs[1] +
                            " wird in " + d + "ZV960908.DAT konvertiert!\n\n" + logs[2] +
                            " folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert\n\n" + d +
                            "ZV960907.DAT in diesem Lauf schon geschrieben, " + logs[3] +
                            " nicht konvertiert\n\n" + logs[4] + " wird in " + d +
                            "ZV960909.DAT konvertiert!\n\n");
    EXPECT_EQ(errors(), "meridox: " + logs[2] + ": Name nicht nach der Regel ddmmyyww.log\n" +
                            "meridox: " + logs[3] + ": " + d +
                            "ZV960907.DAT in diesem Lauf schon geschrieben, nicht konvertiert\n");
}

// Thousands of logs in one directory must not read it once for each: the
// batch's lookup reads it once and learns the data files as they are made.
TEST_F(BatchRun, OneDirectoryIsReadOnceForAllItsLogs)
{
    const TempDirectory logs;
    std::vector<Text> names;
    for (int day = 1; day <= 28; ++day) {
        names.push_back(logs.file((day < 10 ? "0" : "") + std::to_string(day) + "099601.log"));
        writeFile(names.back(), "log\r\n");
    }
    std::size_t reads = 0;
    const ConvertLog convert = [&](const Text&, const Text& dataFile, ScoringGroup,
                                   CaseLookup& lookup) {
        // Made through the batch's lookup, as the conversion makes it.
        TargetFile target;
        target.open(dataFile, nullptr, &lookup);
        target.keep();
        reads = lookup.directoryReads();
        return LogConversion{RunEnd::normal, true};
    };
    StartOptions quiet;
    quiet.quiet = true;
    EXPECT_EQ(convertLogs(*console_, names, quiet, convert), RunEnd::normal);
    EXPECT_TRUE(std::filesystem::exists(logs.file("ZV960928.DAT")));
    EXPECT_EQ(reads, 1U);
}

TEST_F(BatchRun, ARefusalFirstGivesOne)
{
    const Text d = dir_.path() + "/";
    writeFile(d + "ZV960907.DAT", "old");
    int calls = 0;
    const ConvertLog convert = [&](const Text&, const Text&, ScoringGroup, CaseLookup&) {
        ++calls;
        return LogConversion{RunEnd::noHeader, false};
    };
    StartOptions quiet;
    quiet.quiet = true;
    EXPECT_EQ(convertLogs(*console_, {d + "07099601.log", d + "07099901.log"}, quiet, convert),
              RunEnd::dataFileExists);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen(), "") << "-q: the refusal on standard error only";
    EXPECT_EQ(errors(), "meridox: " + d + "07099601.log: " + d +
                            "ZV960907.DAT gibt es schon, nicht konvertiert (-f ersetzt es)\n");
}

TEST_F(BatchRun, ForceReplacesAnOldFileButNotOneOfThisRunAndGroupOptionWins)
{
    const Text d = dir_.path() + "/";
    writeFile(d + "ZV960907.DAT", "old");
    std::vector<Call> calls;
    const ConvertLog convert = [&](const Text& log, const Text& dataFile, ScoringGroup group,
                                   CaseLookup&) {
        calls.push_back({log, dataFile, group});
        return LogConversion{RunEnd::normal, true};
    };
    StartOptions options;
    options.force = true;
    options.scoringGroup = testing::groupOf('N');
    // ww 00 and 21 have no letter of their own; -g gives one.
    EXPECT_EQ(convertLogs(*console_, {d + "07099600.log", d + "07099621.log"}, options, convert),
              RunEnd::dataFileWritten);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].group.letter(), 'N');
}

TEST_F(BatchRun, DarcGroupWithoutLetter)
{
    const ConvertLog convert = [&](const Text&, const Text&, ScoringGroup, CaseLookup&) {
        return LogConversion{};
    };
    EXPECT_EQ(convertLogs(*console_, {"07099621.log"}, StartOptions{}, convert),
              RunEnd::groupWithoutLetter);
    EXPECT_EQ(screen(),
              "07099621.log: Wertungsgruppe 21 ohne Zorvik-Buchstaben, nicht konvertiert (-g)\n\n");
}

TEST_F(BatchRun, ADataFileLeftUntouchedIsNoneOfThisRun)
{
    // A log without header opens the old data file but leaves it as it was:
    // the next log of that day may still replace it under -f.
    const Text d = dir_.path() + "/";
    writeFile(d + "ZV960907.DAT", "old");
    std::vector<Text> converted;
    const ConvertLog convert = [&](const Text& log, const Text&, ScoringGroup, CaseLookup&) {
        converted.push_back(log);
        return LogConversion{converted.size() == 1 ? RunEnd::noHeader : RunEnd::normal, false};
    };
    StartOptions options;
    options.force = true;
    options.quiet = true;
    EXPECT_EQ(convertLogs(*console_, {d + "07099601.log", d + "07099602.log"}, options, convert),
              RunEnd::noHeader);
    EXPECT_EQ(converted.size(), 2U);
    EXPECT_EQ(errors(), "");
}

TEST_F(BatchRun, ADataFileThatIsADirectoryGetsNoHintOfForce)
{
    const Text d = dir_.path() + "/";
    ASSERT_EQ(::mkdir((d + "ZV960907.DAT").c_str(), 0700), 0);
    const ConvertLog convert = [&](const Text&, const Text&, ScoringGroup, CaseLookup&) {
        return LogConversion{};
    };
    for (const bool force : {false, true}) {
        StartOptions options;
        options.force = force;
        EXPECT_EQ(convertLogs(*console_, {d + "07099601.log"}, options, convert),
                  RunEnd::dataFileIsDirectory);
    }
    const std::string line =
        d + "ZV960907.DAT ist ein Verzeichnis, " + d + "07099601.log nicht konvertiert\n\n";
    EXPECT_EQ(screen(), line + line);
    const std::string error = "meridox: " + d + "07099601.log: " + d +
                              "ZV960907.DAT ist ein Verzeichnis, nicht konvertiert\n";
    EXPECT_EQ(errors(), error + error);
}

}  // namespace
}  // namespace meridox
