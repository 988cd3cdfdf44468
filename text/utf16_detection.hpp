#pragma once

#include <string_view>

namespace meridox {

enum class Utf16Kind { none, littleEndian, bigEndian };

// Whether the start of a file is UTF-16 text: a byte order mark, or the NUL
// bytes that every character of plain ASCII leaves in every other place.
// Text in a single-byte code page never holds a NUL there.
[[nodiscard]] Utf16Kind detectUtf16(std::string_view fileStart) noexcept;

// The encoding name that iconv -f reads such text by: with a byte order mark
// the plain name, which takes the mark away; without one, the name of its
// byte order. Empty for text that is no UTF-16.
[[nodiscard]] std::string_view iconvNameOfUtf16(std::string_view fileStart) noexcept;

}  // namespace meridox
