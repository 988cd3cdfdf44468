// The table of endings and the lines the error trap tells for them.
#include "endings/error_trap.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "process/exit_status.hpp"
#include "support/screen_in_file.hpp"

namespace meridox {
namespace {

TEST(EndingTable, EachEndingItsStatusItsCloseAndItsTarget)
{
    struct Row {
        RunEnd end;
        int exitStatus;
        bool endsAtOnce;
        bool removesUnfinishedTarget;
    };
    // What the run wrote stays where the source was only cut short; a
    // failure to write, or nothing to convert, leaves no target of its own
    // without a record. A refused file and every stop end without the
    // closing line.
    const Row rows[] = {
        {RunEnd::normal, 0, false, false},
        {RunEnd::itemLimit, 4, false, false},
        {RunEnd::textAfterEndMark, 4, false, false},
        {RunEnd::unclosedQuote, 4, false, false},
        {RunEnd::readError, 4, false, false},
        {RunEnd::recordsMissing, 4, false, false},
        {RunEnd::noHeader, 5, false, true},
        {RunEnd::utf16, 5, false, true},
        {RunEnd::usageRefused, 64, true, true},
        {RunEnd::namesRefused, 1, false, true},
        {RunEnd::fileRefused, 1, true, true},
        {RunEnd::logOutsideRule, 1, false, true},
        {RunEnd::groupWithoutLetter, 1, false, true},
        {RunEnd::ediUnreadable, 1, false, true},
        {RunEnd::notEdiLog, 1, false, true},
        {RunEnd::ediWithoutDate, 1, false, true},
        {RunEnd::dataFileExists, 1, false, true},
        {RunEnd::dataFileIsDirectory, 1, false, true},
        {RunEnd::dataFileWritten, 1, false, true},
        {RunEnd::writeFailure, 2, false, true},
        {RunEnd::outOfMemory, 70, true, true},
        {RunEnd::internalError, 70, true, true},
        {RunEnd::keyboardClosed, 3, true, true},
        {RunEnd::screenGone, 6, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.end));
        const EndingRule rule = ruleOf(row.end);
        EXPECT_EQ(rule.exitStatus, row.exitStatus);
        EXPECT_EQ(rule.endsAtOnce, row.endsAtOnce);
        EXPECT_EQ(rule.removesUnfinishedTarget, row.removesUnfinishedTarget);
    }
    EXPECT_EQ(endingOfStop(exitStatus::keyboardClosed), RunEnd::keyboardClosed);
    EXPECT_EQ(endingOfStop(exitStatus::outputFailed), RunEnd::screenGone);
    EXPECT_EQ(endingOfStop(exitStatus::bySignal(15)), RunEnd::stoppedBySignal);
}

using TellEnding = testing::ScreenInFile;

TEST_F(TellEnding, AWriteFailureGivesOneReasonOnTheScreenAndOnStandardError)
{
    const RunFiles files{"a.log", "b.dat", "a.log", "b.dat", false, {}, false};
    for (const int error : {EFBIG, ENOSPC, EIO}) {
        EXPECT_EQ(tellEnding(*console_, RunEnd::writeFailure, files, true, error), 1);
    }
    EXPECT_EQ(screen(),
              "Fehler: b.dat nicht vollständig geschrieben (Datei zu groß)\n"
              "Fehler: b.dat nicht vollständig geschrieben (kein Platz mehr auf dem Datenträger)\n"
              "Fehler: b.dat nicht vollständig geschrieben (Ein-/Ausgabefehler)\n");
    EXPECT_EQ(errors(),
              "meridox: b.dat: Datei zu groß\n"
              "meridox: b.dat: kein Platz mehr auf dem Datenträger\n"
              "meridox: b.dat: Ein-/Ausgabefehler\n");
}

// A target that is not kept: what it holds now, on the screen and on
// standard error, after a write failure and after a stop.
TEST_F(TellEnding, ATargetNotKeptSaysWhatItHolds)
{
    struct Case {
        TargetFate fate;
        const char* words;
        const char* errorLine;  // after a write failure
    };
    const Case cases[] = {
        {TargetFate::oldContentKept, "nicht geschrieben, der alte Inhalt bleibt",
         "nicht geschrieben, der alte Inhalt bleibt (Datei zu groß)"},
        {TargetFate::notCreated, "nicht angelegt", "nicht angelegt (Datei zu groß)"},
        {TargetFate::partlyWritten, "nicht vollständig geschrieben", "Datei zu groß"},
    };
    std::string screenLines;
    std::string errorLines;
    for (const Case& c : cases) {
        EXPECT_EQ(tellTargetWriteFailure(*console_, "ZV960907.DAT", c.fate, EFBIG), 1);
        tellStoppedConversion(*console_, "ZV960907.DAT", c.fate);
        const std::string words = c.words;
        screenLines += "Fehler: ZV960907.DAT " + words + " (Datei zu groß)\n";
        errorLines += "meridox: ZV960907.DAT: " + std::string(c.errorLine) +
                      "\nmeridox: ZV960907.DAT: " + words + " (Programm abgebrochen)\n";
    }
    EXPECT_EQ(screen(), screenLines);
    EXPECT_EQ(errors(), errorLines);
}

TEST_F(TellEnding, TheNameCheckNamesTheNameAtFault)
{
    RunFiles oneName{"a.log", "", "a.log", "", false, {}, true};
    RunFiles emptyTarget = oneName;
    emptyTarget.targetMissing = false;
    RunFiles shortTarget = emptyTarget;
    shortTarget.targetName = Text(1, 'b');
    for (const RunFiles* files : {&oneName, &emptyTarget, &shortTarget}) {
        EXPECT_EQ(tellEnding(*console_, RunEnd::namesRefused, *files, true), 0);
    }
    EXPECT_EQ(screen(), "") << "quiet";
    EXPECT_EQ(errors(),
              "meridox: a.log: Ziel fehlt\n"
              "meridox: '': Name zu kurz\n"
              "meridox: b: Name zu kurz\n");
}

TEST_F(TellEnding, ARefusedLogIsNamedWithItsDataFile)
{
    const RunFiles files{"07099602.log", "ZV960907.DAT", "07099602.log", "ZV960907.DAT", false, {},
                         false};
    EXPECT_EQ(tellEnding(*console_, RunEnd::dataFileWritten, files), 0);
    EXPECT_EQ(screen(),
              "ZV960907.DAT in diesem Lauf schon geschrieben, 07099602.log nicht konvertiert\n\n");
    EXPECT_EQ(errors(),
              "meridox: 07099602.log: ZV960907.DAT in diesem Lauf schon geschrieben, "
              "nicht konvertiert\n");
}

}  // namespace
}  // namespace meridox
