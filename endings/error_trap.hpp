#pragma once

#include <string_view>

#include "endings/run_ending.hpp"
#include "endings/run_files.hpp"
#include "common/failure.hpp"
#include "files/target_file.hpp"

namespace meridox {

class Console;

// What an ending means for the program, from the one table of endings.
struct EndingRule {
    int exitStatus = 0;
    // The program ends without its closing line "Ende des Programms".
    bool endsAtOnce = false;
    // A target that this run created and that holds no record is removed.
    bool removesUnfinishedTarget = false;
};

[[nodiscard]] EndingRule ruleOf(RunEnd end) noexcept;
[[nodiscard]] inline int exitStatusOf(RunEnd end) noexcept
{
    return ruleOf(end).exitStatus;
}
// The ending that a stop request's exit status stands for.
[[nodiscard]] RunEnd endingOfStop(int exitStatus) noexcept;

// The one place that tells an ending: its line on the screen (not under
// quiet, except for a "Fehler: " line) and its line on standard error, each
// right after the other. files names the source and the target (for one log
// of many: the log and its data file); error is the errno where there is
// one; detail what the ending names besides (the UTF-16 form for iconv, the
// DARC group, an EDI log's record count). Returns the number of "Fehler: "
// lines shown.
int tellEnding(Console& console, RunEnd end, const RunFiles& files, bool quiet = false,
               int error = 0, std::string_view detail = {});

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

// The line for an allocation that failed: written without allocating.
void tellOutOfMemory() noexcept;

}  // namespace meridox
