#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

class Console;

// One run of the program, from the help screen to "Ende des Programms".
// Returns the exit status; throws StopRequested when a stop ends the run.
[[nodiscard]] int runProgram(Console& console, const std::vector<Text>& arguments);

}  // namespace meridox
