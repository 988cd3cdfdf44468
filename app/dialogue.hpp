#pragma once

#include "app/run_state.hpp"

namespace meridox {

class Console;

// Directory, listing, source and target name. False when the user ended the
// dialogue with an empty name.
[[nodiscard]] bool askFileNames(Console& console, RunState& state);

// Shows the scoring-group table and asks for the letter.
void askScoringGroup(Console& console, RunState& state);

// The letter rule: A to N as typed (small letters count as capitals), else C.
[[nodiscard]] Text scoringGroupFromAnswer(const Text& answer);

}  // namespace meridox
