#pragma once

#include <string>

#include "app/command_line.hpp"

namespace meridox {

// What --help shows: the usage lines and the options, the help screen without
// its key prompt, then the command forms and the exit statuses; UTF-8, lines
// ended by LF.
[[nodiscard]] std::string helpText();

// What --version shows: the name, the version and the credit.
[[nodiscard]] std::string versionText();

// Writes the answer to the switch to outputFd; the exit status,
// exitStatus::outputFailed when the output could not be written whole.
[[nodiscard]] int answerInfoSwitch(InfoSwitch which, int outputFd);

}  // namespace meridox
