#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace meridox {

// The fields of an ADI record that MERIDOX uses; every other one is passed
// over. Those that make a contact come first, in the order the screen shows
// them.
enum class AdifTagName : std::uint8_t {
    qsoDate,
    timeOn,
    call,
    rstSent,
    stx,
    stxString,
    rstRcvd,
    srx,
    srxString,
    gridsquare,
    band,
    freq,
    stationCallsign,
    operatorCall,
    myGridsquare,
    count,
};

// What a tag's name is: a used field, one of the two ends, or any other name.
struct AdifName {
    // none: a name of no bytes, which makes no tag.
    enum class Kind : std::uint8_t { other, field, endOfHeader, endOfRecord, none };
    Kind kind = Kind::other;
    AdifTagName field = AdifTagName::count;
};

namespace adif_names_detail {

constexpr std::size_t stateCount = 112;
constexpr std::uint8_t startState = 1;
// A step to a state of this bit or above ends the name: the byte was no
// name byte, and the rest tells what the name was.
constexpr std::uint8_t endBit = 0x80;
// Any other name, the known ones, and no name at all.
constexpr std::size_t meaningCount = 19;
constexpr std::size_t noName = meaningCount - 1;

constexpr bool isNameByte(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

struct Trie {
    std::array<std::array<std::uint8_t, 256>, stateCount> next{};
    std::array<AdifName, meaningCount> meanings{};
};

struct KnownName {
    std::string_view name;
    AdifName meaning;
};

constexpr Trie buildTrie()
{
    using enum AdifTagName;
    using enum AdifName::Kind;
    constexpr std::array<KnownName, meaningCount - 2> known = {{
        {"CALL", {field, call}},
        {"QSO_DATE", {field, qsoDate}},
        {"TIME_ON", {field, timeOn}},
        {"RST_SENT", {field, rstSent}},
        {"STX", {field, stx}},
        {"STX_STRING", {field, stxString}},
        {"RST_RCVD", {field, rstRcvd}},
        {"SRX", {field, srx}},
        {"SRX_STRING", {field, srxString}},
        {"GRIDSQUARE", {field, gridsquare}},
        {"BAND", {field, band}},
        {"FREQ", {field, freq}},
        {"STATION_CALLSIGN", {field, stationCallsign}},
        {"OPERATOR", {field, operatorCall}},
        {"MY_GRIDSQUARE", {field, myGridsquare}},
        {"EOH", {endOfHeader, count}},
        {"EOR", {endOfRecord, count}},
    }};
    Trie trie;
    // Meaning 0 is any other name. State 0 is no known name: every name
    // byte leads from it back to it.
    for (auto& row : trie.next) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            row[c] = isNameByte(static_cast<unsigned char>(c)) ? 0 : endBit;
        }
    }
    for (std::size_t c = 0; c < 256; ++c) {
        if (!isNameByte(static_cast<unsigned char>(c))) {
            trie.next[startState][c] = static_cast<std::uint8_t>(endBit | noName);
        }
    }
    trie.meanings[noName] = {none, count};
    std::size_t used = startState + 1;
    for (std::size_t meaning = 1; meaning < noName; ++meaning) {
        const KnownName& one = known[meaning - 1];
        std::size_t state = startState;
        for (const char c : one.name) {
            auto& row = trie.next[state];
            const auto capital = static_cast<unsigned char>(c);
            if (row[capital] == 0) {
                row[capital] = static_cast<std::uint8_t>(used++);
                if (capital >= 'A' && capital <= 'Z') {
                    row[capital - 'A' + 'a'] = row[capital];
                }
            }
            state = row[capital];
        }
        for (std::size_t c = 0; c < 256; ++c) {
            if (!isNameByte(static_cast<unsigned char>(c))) {
                trie.next[state][c] = static_cast<std::uint8_t>(endBit | meaning);
            }
        }
        trie.meanings[meaning] = one.meaning;
    }
    // Stops the compilation when the states do not suffice.
    if (used > stateCount || stateCount > endBit) {
        throw "more trie states needed";
    }
    return trie;
}

// Of internal linkage, so that each use reads it directly.
constexpr Trie trie = buildTrie();

}  // namespace adif_names_detail

// The known names as a trie over the bytes of a name (letters in any case,
// digits, "_"), so that a tag's name is told while it is read, one step a
// byte, and not compared afterwards. The byte after the name, which is no
// name byte, leads to an end state that tells what the name was; a name
// that leaves the known ones goes on in the state of no known name.
struct AdifNames {
    using State = std::uint8_t;
    static constexpr State start = adif_names_detail::startState;

    [[nodiscard]] static constexpr bool isNameByte(char c) noexcept
    {
        return adif_names_detail::isNameByte(static_cast<unsigned char>(c));
    }
    // The state after one more byte.
    [[nodiscard]] static constexpr State step(State state, char c) noexcept
    {
        return adif_names_detail::trie.next[state][static_cast<unsigned char>(c)];
    }
    [[nodiscard]] static constexpr bool ended(State state) noexcept
    {
        return (state & adif_names_detail::endBit) != 0;
    }
    // What the name that led to an end state was.
    [[nodiscard]] static constexpr AdifName named(State end) noexcept
    {
        return adif_names_detail::trie.meanings[end & ~adif_names_detail::endBit];
    }
};

// What a whole name is, by the same trie.
[[nodiscard]] AdifName adifName(std::string_view name) noexcept;
// The used field that a tag names, in any case.
[[nodiscard]] std::optional<AdifTagName> adifTagName(std::string_view name) noexcept;

}  // namespace meridox
