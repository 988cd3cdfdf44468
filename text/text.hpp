#pragma once

#include <cstddef>
#include <string>

namespace meridox {

// A text of code page 437 bytes; every byte value is allowed, code 0 included.
using Text = std::string;

inline constexpr std::size_t maxTextLength = 32750;

}  // namespace meridox
