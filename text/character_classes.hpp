#pragma once

namespace meridox {

// Only the ASCII digits count as digits, in a log as in a name.
[[nodiscard]] constexpr bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// What an item's first character is looked for behind: blanks, TABs and
// line feeds, in a source as in a typed answer.
[[nodiscard]] constexpr bool isItemLead(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace meridox
