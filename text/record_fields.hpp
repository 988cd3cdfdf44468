#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The target file has no quoting: a ";" adds a field and CR or LF splits a
// line, so a field holding one of them must never reach the file.
[[nodiscard]] bool breaksRecord(const Text& field);

// A control byte (below 32, or 127) has no place in a field of the data file:
// the program reading it would take it for something else, or show nothing.
[[nodiscard]] constexpr bool isControlByte(char c) noexcept
{
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
}
[[nodiscard]] bool holdsControlByte(std::string_view field);

// Printable ASCII without ";": no part of such a text can break a record or
// hold a control byte, so the fields cut from it need neither check.
[[nodiscard]] bool isPrintableAsciiWithoutSemicolon(std::string_view line) noexcept;
// Printable ASCII, ";" included: the fields between its semicolons are plain.
[[nodiscard]] bool isPrintableAscii(std::string_view line) noexcept;

}  // namespace meridox
