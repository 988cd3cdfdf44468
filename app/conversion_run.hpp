#pragma once

#include "app/run_state.hpp"

namespace meridox {

class Console;

// The most items one run reads from a source log.
inline constexpr long maxItems = 200000;

// Checks the names, opens source and target, converts, closes both.
// False when the names did not pass the check.
bool convertFiles(Console& console, RunState& state);

}  // namespace meridox
