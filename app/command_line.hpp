#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

enum class RunMode { dialogue, commandLine, helpOnly };

struct CommandLine {
    RunMode runMode = RunMode::dialogue;
    Text sourceName;
    Text targetName;
    // Three or more names: targetName then holds all but the first, joined by
    // blanks, for the name check to show.
    bool extraNames = false;
};

// The arguments as the shell split them, in code page 437: none is the
// dialogue, exactly -h, -? or -H as the only one the help screen, otherwise
// the first argument names the source and the second the target, each
// exactly as given.
[[nodiscard]] CommandLine parseCommandLine(const std::vector<Text>& arguments);

// --help and --version, each only as the one argument, answer at once on
// standard output, before any key wait or file.
enum class InfoSwitch { none, help, version };
[[nodiscard]] InfoSwitch infoSwitch(const std::vector<Text>& arguments);

// The line that announces a conversion started from the command line.
[[nodiscard]] Text confirmationLine(const Text& sourceName, const Text& targetName);

}  // namespace meridox
