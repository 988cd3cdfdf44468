#pragma once

#include "text/text.hpp"

namespace meridox {

// The target file has no quoting: a ";" adds a field and CR or LF splits a
// line, so a field holding one of them must never reach the file.
[[nodiscard]] bool breaksRecord(const Text& field);

}  // namespace meridox
