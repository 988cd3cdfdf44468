#pragma once

#include "app/run_files.hpp"
#include "common/failure.hpp"

namespace meridox {

class Console;

// How a run ends; the exit status follows from it alone.
enum class RunEnd {
    normal,
    noHeader,          // the source ended before its header
    sourceIncomplete,  // a read error, or more items than one run reads
    namesRefused,      // the names did not pass the check
    fileMessage,       // a file could not be found, opened or named: ends at once
    writeFailure,      // the target could not be written: ends at once
};

// What follows a failure: the run goes on, or ends as end says.
struct Verdict {
    bool goesOn = true;
    RunEnd end = RunEnd::normal;
    // A "Fehler: " line was shown.
    bool messageShown = false;
};

// The one place that decides what a failure does: report a broken read or
// write, show the file message, or pass over the failure in silence. What
// ends the run is told on standard error too, with its file and cause.
// quiet: the file message, which is no "Fehler: " line, stays off the screen.
[[nodiscard]] Verdict handleFailure(const Failure& failure, const RunFiles& files, Console& console,
                                    bool quiet = false);

// The message for files that cannot be used; ends the run.
[[nodiscard]] Verdict refuseFiles(const Failure& failure, const RunFiles& files, Console& console,
                                  bool quiet = false);

}  // namespace meridox
