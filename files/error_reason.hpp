#pragma once

#include "text/text.hpp"

namespace meridox {

// Why a file operation failed, for the line "meridox: NAME: reason" on
// standard error: the program's German for the common errno values, in code
// page 437, and the system's own text for the rest.
[[nodiscard]] Text errorReason(int error);

// Why a write stopped short, as the screen lines say it: no space left (the
// disk or the quota full) or else a write error; in code page 437.
[[nodiscard]] Text writeFailureReason(int error);

}  // namespace meridox
