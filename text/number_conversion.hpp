#pragma once

#include <string_view>

#include "text/field_text.hpp"
#include "text/text.hpp"

namespace meridox {

// A number as text: a sign position (blank or "-") and at most 7 significant
// digits, in fixed form or with a decimal exponent.
[[nodiscard]] Text numberToText(float value);

// numberToText without a blank sign, as numbers are written to the target.
void writtenNumberText(float value, FieldText& text);

// writtenNumberText of the number that text starts with, as a serial is
// written.
void writtenNumberOfText(std::string_view text, FieldText& written);

// The number written at the start of a text, 0 when there is none; never fails.
[[nodiscard]] float textToNumber(std::string_view text);

// Nearest whole number, halves to the even neighbour.
[[nodiscard]] float roundHalfEven(float value);

}  // namespace meridox
