#pragma once

#include <string_view>

namespace meridox {

// The encoding name that iconv -f reads the start of a file by when it is
// UTF-32 text (its first examinedUtf16Bytes, fewer only when the file is
// shorter): with a byte order mark the plain name, which takes the mark
// away; without one, the name of the byte order that the three NULs beside
// each ASCII character show. Empty for text that is no UTF-32.
[[nodiscard]] std::string_view iconvNameOfUtf32(std::string_view fileStart) noexcept;

}  // namespace meridox
