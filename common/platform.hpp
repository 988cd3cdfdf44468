#pragma once

#include "common/text.hpp"

namespace meridox {

// The current directory in code page 437, without a "/" at its end (just "/" at the root).
// Failure 76 when it no longer exists.
[[nodiscard]] Text currentDirectory();

}  // namespace meridox
