#pragma once

#include <algorithm>
#include <string_view>

namespace meridox {

// Only the ASCII digits count as digits, in a log as in a name.
[[nodiscard]] constexpr bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Nothing but digits; an empty text too.
[[nodiscard]] constexpr bool allDigits(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Blanks and TABs: the blank space before an item, and around an EDI
// line's values and fields.
[[nodiscard]] constexpr bool isBlankSpace(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// What an item's first character is looked for behind: blanks, TABs and
// line feeds, in a source as in a typed answer.
[[nodiscard]] constexpr bool isItemLead(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace meridox
