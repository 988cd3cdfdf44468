#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The scoring group of a data file: one of the letters A to N, each a band
// from 50 MHz up. Made only from what names a group: a typed letter, a DARC
// group of the naming rule, an EDI log's PBand.
class ScoringGroup {
public:
    // A letter, small or capital, A to N; nothing for any other byte.
    [[nodiscard]] static std::optional<ScoringGroup> ofLetter(char letter) noexcept;
    // The DARC group: 01/02 C, 03/04 E, 05/06 G, 07/08 H, ... 19/20 N;
    // nothing for a group outside the table.
    [[nodiscard]] static std::optional<ScoringGroup> ofDarcGroup(int darcGroup) noexcept;
    // The band that a PBand names: a number with "," or "." as its decimal
    // mark, then MHz, GHz or no unit (MHz), in any case, a blank between them
    // or not; the group of the band that holds it (50 to 54 MHz A, 70 to 71
    // B, 144 to 148 C, ... 75500 to 81000 N, each end included). Nothing for
    // any other text or frequency.
    [[nodiscard]] static std::optional<ScoringGroup> ofBand(std::string_view pband) noexcept;
    // C, 144 MHz: the group of a run that names none.
    [[nodiscard]] static constexpr ScoringGroup fallback() noexcept { return ScoringGroup('C'); }

    [[nodiscard]] constexpr char letter() const noexcept { return letter_; }
    [[nodiscard]] Text text() const { return Text(1, letter_); }

    friend constexpr bool operator==(ScoringGroup, ScoringGroup) noexcept = default;

private:
    explicit constexpr ScoringGroup(char letter) noexcept : letter_(letter) {}

    char letter_;
};

}  // namespace meridox
