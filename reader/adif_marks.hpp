#pragma once

#include <string_view>

namespace meridox {

// What the start of a source (its first lines) shows of the forms of
// exchange logs that are not column tables: ADX, Cabrillo, ADI.

// After blank space and a byte order mark "<?xml", and "<ADX" in one of the first lines.
[[nodiscard]] bool startsAdxLog(std::string_view start) noexcept;
// The first line that is not blank begins "START-OF-LOG:", in any case.
[[nodiscard]] bool startsCabrilloLog(std::string_view start) noexcept;
// The first byte that is not blank space is "<", or one of the first lines
// holds "<EOH>", in any case.
[[nodiscard]] bool startsAdifLog(std::string_view start) noexcept;
// One of the first lines holds what decides the look: "<ADX", "<EOH>" or
// the Cabrillo start.
[[nodiscard]] bool adifMarksDecided(std::string_view start) noexcept;

}  // namespace meridox
