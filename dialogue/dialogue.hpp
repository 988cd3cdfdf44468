#pragma once

#include <variant>

#include "common/scoring_group.hpp"
#include "endings/error_trap.hpp"
#include "endings/run_files.hpp"
#include "text/text.hpp"

namespace meridox {

class Console;

// Directory, listing, source and target name: the files, or how the run ends
// (an empty name ends it normally). A directory without logs and a source
// that is not there are asked for again; a name that ends in its extension
// already gets no second one.
[[nodiscard]] std::variant<RunFiles, RunEnd> askFileNames(Console& console);

// Shows the scoring-group table and asks for the letter: the answer's first
// item, which scoringGroupFromAnswer makes a letter of.
[[nodiscard]] Text askScoringGroup(Console& console);

// The first item of a typed answer: leading blanks, TABs and LFs skipped,
// then a quoted text or everything up to the first comma.
[[nodiscard]] Text firstItemOf(const Text& answer);

// The letter rule: A to N as typed (small letters count as capitals), else C.
[[nodiscard]] ScoringGroup scoringGroupFromAnswer(const Text& answer);

}  // namespace meridox
