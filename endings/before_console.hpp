#pragma once

#include <string_view>

#include "endings/run_ending.hpp"

namespace meridox {

// What is said where the console does not exist (yet, or any more): written
// straight to a descriptor, in the words of the endings room.

// Text that the program answers with before the console exists (--help's
// and --version's answer, the usage error's line), written whole to fd:
// then written; else the loss is told on standard error and the run ends as
// RunEnd::screenGone.
[[nodiscard]] RunEnd writeBeforeConsole(int fd, std::string_view text, RunEnd written) noexcept;

// The line for an allocation that failed: written without allocating.
void tellOutOfMemory() noexcept;

// The line for an exception where none may be, from the terminate handler:
// written without allocating.
void tellTerminated() noexcept;

}  // namespace meridox
