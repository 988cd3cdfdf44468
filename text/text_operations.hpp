#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// Small letters to capitals: a to z and the seven code page 437 letters
// that have a capital there; every other byte, sharp s included, stays.
[[nodiscard]] Text upperCase(const Text& text);
// The capital of one byte, as upperCase gives it.
[[nodiscard]] constexpr char capitalOf(char c) noexcept
{
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - ('a' - 'A'));
    }
    // Code page 437's small letters with their capitals.
    switch (c) {
        case '\x84': return '\x8e';  // ä
        case '\x94': return '\x99';  // ö
        case '\x81': return '\x9a';  // ü
        case '\x82': return '\x90';  // é
        case '\xa4': return '\xa5';  // ñ
        case '\x86': return '\x8f';  // å
        case '\x87': return '\x80';  // ç
        default: return c;
    }
}
// Removes every blank (code 32) and nothing else: TAB is no blank.
[[nodiscard]] Text removeBlanks(Text text);
// Without the blanks and TABs around it, which carry nothing in an EDI
// line's values and fields or in a PBand.
[[nodiscard]] constexpr std::string_view withoutBlankSpace(std::string_view text) noexcept
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}
// At most count characters of text from index first on; a window that starts
// past the end is empty, one that runs over it is cut short.
[[nodiscard]] inline std::string_view textWindow(std::string_view text, std::size_t first,
                                                 std::size_t count) noexcept
{
    return first < text.size() ? text.substr(first, count) : std::string_view{};
}
// The value of a text of at most nine digits.
[[nodiscard]] constexpr int valueOfDigits(std::string_view digits) noexcept
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}
// The last two digits of a number that is not negative: 7 gives "07".
[[nodiscard]] Text twoDigitText(int number);
// Comparisons in which small and capital letters, as upperCase pairs them,
// count alike (".log", ".LOG").
[[nodiscard]] bool sameInAnyCase(std::string_view text, std::string_view other) noexcept;
[[nodiscard]] bool startsInAnyCase(std::string_view text, std::string_view prefix) noexcept;
[[nodiscard]] bool endsInAnyCase(std::string_view text, std::string_view ending) noexcept;

}  // namespace meridox
