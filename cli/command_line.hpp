#pragma once

#include <vector>

#include "endings/run_files.hpp"
#include "text/text.hpp"

namespace meridox {

// The files of names that are not all logs, exactly as given: the first
// names the source, the rest the target. Only the dialogue has base names;
// from the command line the names as given stand in for them on the screen.
// Three or more names: targetName then holds all but the first, joined by
// blanks, for the name check to show.
[[nodiscard]] RunFiles filesFromCommandLine(const std::vector<Text>& names);

// The line that announces a conversion started from the command line.
[[nodiscard]] Text confirmationLine(const Text& sourceName, const Text& targetName);

}  // namespace meridox
