#pragma once

#include "text/text.hpp"

namespace meridox {

// The current directory in code page 437, without a "/" at its end (just "/" at the root).
// Failure 76 when it no longer exists.
[[nodiscard]] Text currentDirectory();

// Opens /dev/null on any of standard input, output and error that is closed,
// so that no file the program opens later can take their place: the console
// would read its keys from it or write into it.
void openClosedStandardDescriptors() noexcept;

}  // namespace meridox
