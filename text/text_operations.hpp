#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

// Small letters to capitals: a to z and the seven code page 437 letters
// that have a capital there; every other byte, sharp s included, stays.
[[nodiscard]] Text upperCase(const Text& text);
// Removes every blank (code 32) and nothing else: TAB is no blank.
[[nodiscard]] Text removeBlanks(const Text& text);
// Whether text ends in ending, small and capital letters alike (".log", ".LOG").
[[nodiscard]] bool endsInAnyCase(const Text& text, std::string_view ending);

}  // namespace meridox
