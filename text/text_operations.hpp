#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// Text operations with the program's edge rules: positions count from 1,
// windows past the end are cut short, and illegal arguments raise failure 5.

[[nodiscard]] int textLength(const Text& text);
[[nodiscard]] Text leftPart(const Text& text, int count);
[[nodiscard]] Text rightPart(const Text& text, int count);
[[nodiscard]] Text midPart(const Text& text, int start, int count);
[[nodiscard]] int charCode(const Text& text);
[[nodiscard]] Text charText(int code);
[[nodiscard]] Text upperCase(const Text& text);
[[nodiscard]] Text joinTexts(const Text& first, const Text& second);
[[nodiscard]] bool sameText(const Text& first, const Text& second);
[[nodiscard]] Text removeBlanks(const Text& text);
[[nodiscard]] Text stripLeadingBlanks(const Text& text);
[[nodiscard]] Text textBefore(const Text& text, const Text& separator);
[[nodiscard]] int toIndex(float number);

// Code page 437 byte of a text position, as an unsigned code 0 to 255.
[[nodiscard]] inline int codeAt(const Text& text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

}  // namespace meridox
