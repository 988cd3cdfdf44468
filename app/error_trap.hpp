#pragma once

#include "app/run_state.hpp"
#include "common/failure.hpp"

namespace meridox {

class Console;

// Where a failure happened; the trap needs it to tell an open or write
// failure from the ones it may pass over.
enum class FailureSite { other, listing, opening, reading, writing };

// The one place that decides what a failure does: show the end-of-source
// line, show the file message and end the program, report a broken read or
// write, or pass over the failure in silence. Returns when the run goes on;
// throws ProgramEnd when it ends.
void handleFailure(const Failure& failure, FailureSite site, RunState& state, Console& console);

}  // namespace meridox
