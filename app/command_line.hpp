#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

struct CommandLine {
    Text sourceName;
    Text targetName;
    // Three or more names: targetName then holds all but the first, joined by
    // blanks, for the name check to show.
    bool extraNames = false;
    Text thirdName;  // the first name too many
};

// The source and target of names that are not all logs, exactly as given:
// the first names the source, the rest the target.
[[nodiscard]] CommandLine namesFromCommandLine(const std::vector<Text>& names);

// The line that announces a conversion started from the command line.
[[nodiscard]] Text confirmationLine(const Text& sourceName, const Text& targetName);

}  // namespace meridox
