#pragma once

#include <string_view>

#include "text/field_text.hpp"

namespace meridox {

// Field rules of a contact that are strict: a value that does not follow
// them refuses the contact rather than being read some other way.

// YYYYMMDD of a day of the Gregorian calendar, years 1 to 9999: kept as it
// is written; false for anything else.
[[nodiscard]] bool checkedDate8(std::string_view text, FieldText& date);

// A serial of digits, at most one "/" after them: written without its
// leading zeros, an empty one as 0; false for anything else.
[[nodiscard]] bool strictSerial(std::string_view text, FieldText& serial);

// A four-character square, two field letters and two digits, capitals or not.
[[nodiscard]] bool isFourCharSquare(std::string_view text) noexcept;

}  // namespace meridox
