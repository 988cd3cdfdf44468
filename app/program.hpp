#pragma once

#include "app/invocation.hpp"

namespace meridox {

class Console;

// One run of the program as the command line asks for it (dialogue, help
// screen, two names or many logs), to "Ende des Programms". Returns the exit
// status; throws StopRequested when a stop ends the run.
[[nodiscard]] int runProgram(Console& console, const Invocation& invocation);

}  // namespace meridox
