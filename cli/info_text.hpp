#pragma once

#include <string>

#include "cli/invocation.hpp"
#include "endings/run_ending.hpp"

namespace meridox {

// What --help shows: the usage lines and the options, the help screen without
// its key prompt, then the command forms and the exit statuses; UTF-8, lines
// ended by LF.
[[nodiscard]] std::string helpText();

// What --version shows: the name, the version and the credit.
[[nodiscard]] std::string versionText();

// Writes the answer to --help (StartMode::help) or --version to outputFd, at
// once, before any key wait or file; RunEnd::screenGone, told on standard
// error, when the output could not be written whole.
[[nodiscard]] RunEnd answerInfoSwitch(StartMode which, int outputFd);

}  // namespace meridox
