// Which ending prevails, the endings that no run from outside reaches, and
// the lines the error trap tells.
#include "endings/error_trap.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/screen_in_file.hpp"

namespace meridox {
namespace {

// Which ending a run keeps: a later one only when it breaks the same run
// off; across the logs of a batch the first stays. The cases that the real
// program cannot reach: nothing in one run comes after a write failure, and
// nothing but a write failure or the end after a read error.
TEST(EndingRules, ALaterEndingWinsOnlyWhenItBreaksTheSameRunOff)
{
    const struct {
        RunEnd kept;
        RunEnd later;
        Within within;
        RunEnd expected;
    } cases[] = {
        {RunEnd::normal, RunEnd::noHeader, Within::oneRun, RunEnd::noHeader},
        {RunEnd::textAfterEndMark, RunEnd::noHeader, Within::oneRun, RunEnd::textAfterEndMark},
        {RunEnd::readError, RunEnd::noHeader, Within::oneRun, RunEnd::readError},
        {RunEnd::unclosedQuote, RunEnd::readError, Within::oneRun, RunEnd::readError},
        {RunEnd::itemLimit, RunEnd::readError, Within::oneRun, RunEnd::readError},
        {RunEnd::unclosedQuote, RunEnd::writeFailure, Within::oneRun, RunEnd::writeFailure},
        {RunEnd::readError, RunEnd::writeFailure, Within::oneRun, RunEnd::writeFailure},
        {RunEnd::normal, RunEnd::screenGone, Within::oneRun, RunEnd::screenGone},
        {RunEnd::noHeader, RunEnd::screenGone, Within::oneRun, RunEnd::noHeader},
        {RunEnd::normal, RunEnd::writeFailure, Within::batch, RunEnd::writeFailure},
        {RunEnd::noHeader, RunEnd::writeFailure, Within::batch, RunEnd::noHeader},
        {RunEnd::fileRefused, RunEnd::readError, Within::batch, RunEnd::fileRefused},
        {RunEnd::dataFileExists, RunEnd::normal, Within::batch, RunEnd::dataFileExists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.later));
        EXPECT_EQ(prevailing(c.kept, c.later, c.within), c.expected);
    }
}

// What the table of the real program (ending_behaviour_test.cpp) cannot
// hold: an internal error, which no run from outside makes; memory run out,
// which ending_session_test.cpp reaches only at limits that vary; and the
// status of each cause of a stop.
TEST(EndingRules, WhatNoRunFromOutsideReaches)
{
    EXPECT_EQ(exitStatusOf({RunEnd::internalError}), 70);
    EXPECT_EQ(exitStatusOf({RunEnd::outOfMemory}), 70);
    EXPECT_FALSE(keepsTarget(RunEnd::internalError, true));
    EXPECT_FALSE(keepsTarget(RunEnd::outOfMemory, true));
    EXPECT_EQ(exitStatusOf(endingOfStop(StopCause::signal, 15)), 143);
    EXPECT_EQ(exitStatusOf(endingOfStop(StopCause::keyboardClosed, 0)), 3);
    EXPECT_EQ(exitStatusOf(endingOfStop(StopCause::screenGone, 0)), 6);
}

using TellEnding = testing::ScreenInFile;

TEST_F(TellEnding, AWriteFailureGivesOneReasonOnTheScreenAndOnStandardError)
{
    const RunFiles files{"a.log", "b.dat", "a.log", "b.dat", false, {}, false};
    for (const int error : {EFBIG, ENOSPC, EIO}) {
        EXPECT_EQ(tellEnding(*console_, {RunEnd::writeFailure, error}, files, true), 1);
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

TEST_F(TellEnding, AnInternalErrorSaysWhatItIs)
{
    EXPECT_EQ(tellEnding(*console_, {RunEnd::internalError, 0, InternalFault{"vector::at"}}, {}),
              0);
    EXPECT_EQ(screen(), "");
    EXPECT_EQ(errors(), "meridox: interner Fehler: vector::at\n");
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
