#pragma once

#include "common/failure.hpp"
#include "convert/log_naming.hpp"
#include "endings/ending.hpp"
#include "endings/run_files.hpp"
#include "files/target_file.hpp"
#include "process/stop_request.hpp"

namespace meridox {

class Console;

// What an ending means for the program, from the one table of endings.
struct EndingRule {
    int exitStatus = 0;  // for a stop by signal the base that the signal's number is added to
    // Wins over an ending that came earlier in the same run: the run was
    // broken off (the rest of the source unread, the target not whole), which
    // its status must say.
    bool breaksOff = false;
    // What was read is converted: the run keeps its target; on every other
    // ending the target stays as it was.
    bool keepsTarget = false;
};

[[nodiscard]] EndingRule ruleOf(RunEnd end) noexcept;
[[nodiscard]] int exitStatusOf(const Ending& end) noexcept;

// The ending kept when a second one happens: the first that is not normal,
// unless, in the same run, the second breaks the run off. A later log of a
// batch is a run of its own and never overrides an earlier log's ending.
[[nodiscard]] RunEnd prevailing(RunEnd kept, RunEnd later, Within within) noexcept;

// Whether the run's target is kept at its end: the run wrote its header and
// its ending keeps what was read.
[[nodiscard]] bool keepsTarget(RunEnd end, bool headerWritten) noexcept;

// The ending a stop stands for.
[[nodiscard]] Ending endingOfStop(StopCause cause, int signalNumber) noexcept;
// The refusal of a log that names no group of its own (-g auto).
[[nodiscard]] Ending endingOfOwnGroup(const OwnGroup& own);
[[nodiscard]] inline Ending endingOfStop(const StopRequested& stop) noexcept
{
    return endingOfStop(stop.cause(), stop.signalNumber());
}

// The one place that tells an ending: its line on the screen (not under
// quiet, except for a "Fehler: " line) and its line on standard error, each
// right after the other. files names the source and the target (for one log
// of many: the log and its data file). Returns the number of "Fehler: "
// lines shown.
int tellEnding(Console& console, const Ending& end, const RunFiles& files, bool quiet = false);

// A log of many not converted, told as tellEnding tells it; its block
// ends with an empty line (not under quiet), as a converted log's does.
RunEnd tellRefusedLog(Console& console, const Ending& end, const RunFiles& files, bool quiet);

// A failure to its ending, told as tellEnding tells it; failures that the
// run goes on after (a directory that cannot be listed, a lost current
// directory) are passed over and give RunEnd::normal.
RunEnd handleFailure(const Failure& failure, const RunFiles& files, Console& console,
                     bool quiet = false);

// A write failure of the target: its "Fehler: " line (under quiet too) and
// its line on standard error, each saying what the target holds now.
// Returns the number of "Fehler: " lines shown.
int tellTargetWriteFailure(Console& console, const Text& targetName, TargetFate fate, int error);

// A stop that broke off a conversion: standard error says what its target
// holds now.
void tellStoppedConversion(Console& console, const Text& targetName, TargetFate fate);

// The source read to its end: the screen's line for it.
void tellSourceEnd(Console& console, const RunFiles& files);

// An item longer than a run takes, passed over: its "Fehler: " line.
// Returns the number of "Fehler: " lines shown.
int tellTooLongItem(Console& console);

// A directory whose listing the dialogue cannot show (but that exists): on
// the screen and on standard error; the dialogue goes on.
void tellUnreadableDirectory(Console& console, const Text& directory, int error);

}  // namespace meridox
