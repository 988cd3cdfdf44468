#pragma once

#include "cli/invocation.hpp"
#include "endings/run_ending.hpp"

namespace meridox {

class Console;

// One run of the program as the command line asks for it (dialogue, help
// screen, two names or many logs), to its closing line. Returns how it
// ended (for many logs, the first log that failed); throws StopRequested when
// a stop ends the run.
[[nodiscard]] RunEnd runProgram(Console& console, const Invocation& invocation);

}  // namespace meridox
