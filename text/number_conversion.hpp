#pragma once

#include "text/field_text.hpp"
#include "text/text.hpp"

namespace meridox {

// A number as text: a sign position (blank or "-") and at most 7 significant
// digits, in fixed form or with a decimal exponent.
[[nodiscard]] Text numberToText(float value);

// numberToText without a blank sign, as numbers are written to the target.
void writtenNumberText(float value, FieldText& text);

// The number written at the start of a text, 0 when there is none; never fails.
[[nodiscard]] float textToNumber(const Text& text);

// Nearest whole number, halves to the even neighbour.
[[nodiscard]] float roundHalfEven(float value);

}  // namespace meridox
