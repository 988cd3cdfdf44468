#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// Text operations with the program's edge rules: positions count from 1,
// windows past the end are cut short, and a negative count or a start
// before the first position is refused (std::invalid_argument).

[[nodiscard]] int textLength(const Text& text);
[[nodiscard]] Text leftPart(const Text& text, int count);
[[nodiscard]] Text midPart(const Text& text, int start, int count);
[[nodiscard]] int charCode(const Text& text);
[[nodiscard]] Text charText(int code);
[[nodiscard]] Text upperCase(const Text& text);
[[nodiscard]] Text removeBlanks(const Text& text);
// Whether text ends in ending, small and capital letters alike (".log", ".LOG").
[[nodiscard]] bool endsInAnyCase(const Text& text, std::string_view ending);

// Code page 437 byte of a text position, as an unsigned code 0 to 255.
[[nodiscard]] inline int codeAt(const Text& text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

}  // namespace meridox
