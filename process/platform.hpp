#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The current directory in code page 437, without a "/" at its end (just "/" at the root).
// A currentDirectory failure when it no longer exists.
[[nodiscard]] Text currentDirectory();

// Opens /dev/null on any of standard input, output and error that is closed,
// so that no file the program opens later can take their place: the console
// would read its keys from it or write into it. False when one cannot be
// opened: then nothing may be written.
[[nodiscard]] bool openClosedStandardDescriptors() noexcept;

// Writes all of bytes to a blocking descriptor (standard output or error);
// false when the system took less.
[[nodiscard]] bool writeWhole(int fd, std::string_view bytes) noexcept;

}  // namespace meridox
