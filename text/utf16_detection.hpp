#pragma once

#include <cstddef>
#include <string_view>

namespace meridox {

enum class Utf16Kind { none, littleEndian, bigEndian };

// How much of the start of a file tells whether it is UTF-16: 256 characters.
inline constexpr std::size_t examinedUtf16Bytes = 512;

// Whether the start of a file (its first examinedUtf16Bytes, fewer only when
// the file is shorter) is UTF-16 text: a byte order mark, or the NUL bytes
// that its ASCII and Latin-1 characters leave, whatever other characters lie
// between them; the line ends tell the byte order. Text in a single-byte
// code page holds no NUL.
[[nodiscard]] Utf16Kind detectUtf16(std::string_view fileStart) noexcept;

// The encoding name that iconv -f reads such text by: with a byte order mark
// the plain name, which takes the mark away; without one, the name of its
// byte order. Empty for text that is no UTF-16.
[[nodiscard]] std::string_view iconvNameOfUtf16(std::string_view fileStart) noexcept;

}  // namespace meridox
