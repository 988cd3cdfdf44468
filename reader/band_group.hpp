#pragma once

#include <optional>
#include <string_view>

namespace meridox {

// The scoring group letter of the band that an EDI log's PBand names: a
// number with "," or "." as its decimal mark, then MHz, GHz or no unit (MHz),
// in any case, a blank between them or not; the letter of the group table's
// band that holds it (50 to 54 MHz A, 70 to 71 B, 144 to 148 C, ... 75500 to
// 81000 N, each end included). Nothing for any other text or frequency.
[[nodiscard]] std::optional<char> scoringGroupForBand(std::string_view pband) noexcept;

}  // namespace meridox
