#include "common/scoring_group.hpp"

#include <array>
#include <cstdint>

#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Two DARC groups (single and multi operator) for each band from 144 MHz up.
constexpr std::array<char, 10> darcLetters = {'C', 'E', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'};

struct BandRange {
    std::uint64_t lowMhz;
    std::uint64_t highMhz;
    char letter;
};

constexpr std::array<BandRange, 14> bands = {{
    {50, 54, 'A'},
    {70, 71, 'B'},
    {144, 148, 'C'},
    {219, 225, 'D'},
    {420, 450, 'E'},
    {902, 928, 'F'},
    {1200, 1300, 'G'},
    {2300, 2450, 'H'},
    {3300, 3600, 'I'},
    {5650, 5850, 'J'},
    {10000, 10500, 'K'},
    {24000, 24250, 'L'},
    {47000, 47200, 'M'},
    {75500, 81000, 'N'},
}};

// Twelve digits keep every product below exact in 64 bits.
constexpr std::size_t mostDigits = 12;

}  // namespace

std::optional<ScoringGroup> ScoringGroup::ofLetter(char letter) noexcept
{
    const char capital = capitalOf(letter);
    if (capital < 'A' || capital > 'N') {
        return std::nullopt;
    }
    return ScoringGroup(capital);
}

std::optional<ScoringGroup> ScoringGroup::ofDarcGroup(int darcGroup) noexcept
{
    if (darcGroup < 1 || darcGroup > 2 * static_cast<int>(darcLetters.size())) {
        return std::nullopt;
    }
    return ScoringGroup(darcLetters[static_cast<std::size_t>((darcGroup - 1) / 2)]);
}

std::optional<ScoringGroup> ScoringGroup::ofBand(std::string_view pband) noexcept
{
    std::string_view rest = withoutBlankSpace(pband);
    // The number as digits over a power of ten, so that 1,3 GHz is 1300 MHz
    // exactly and a band's ends stay its own.
    std::uint64_t digits = 0;
    std::uint64_t scale = 1;
    std::size_t count = 0;
    bool mark = false;
    std::size_t at = 0;
    for (; at < rest.size(); ++at) {
        const char c = rest[at];
        if (isDigit(c)) {
            if (++count > mostDigits) {
                return std::nullopt;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            scale *= mark ? 10 : 1;
        } else if ((c == ',' || c == '.') && !mark) {
            mark = true;
        } else {
            break;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    rest.remove_prefix(at);
    if (rest.starts_with(' ')) {
        rest.remove_prefix(1);
    }
    std::uint64_t perUnit = 1;
    if (sameInAnyCase(rest, "GHz")) {
        perUnit = 1000;
    } else if (!(rest.empty() || sameInAnyCase(rest, "MHz"))) {
        return std::nullopt;
    }
    // digits / scale * perUnit MHz, compared without division.
    const std::uint64_t value = digits * perUnit;
    for (const BandRange& band : bands) {
        if (value >= band.lowMhz * scale && value <= band.highMhz * scale) {
            return ScoringGroup(band.letter);
        }
    }
    return std::nullopt;
}

}  // namespace meridox
