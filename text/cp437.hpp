#pragma once

#include <cstddef>
#include <string>

#include "text/text.hpp"

namespace meridox {

// Texts are code page 437 inside the program and UTF-8 towards the system.

// Every byte as its code page 437 glyph in UTF-8: codes 1 to 31 and 127 as the
// classic glyphs, code 0 as a blank.
[[nodiscard]] std::string cp437ToUtf8(const Text& text);

// Glyph of one code page 437 byte, in UTF-8.
[[nodiscard]] const std::string& cp437Glyph(unsigned char code);

// UTF-8 to code page 437; a character without a code page 437 code is dropped,
// and so is a malformed byte.
[[nodiscard]] Text utf8ToCp437(const std::string& utf8);

// A file name from the system: a character without a code page 437 code (or
// a byte that is no UTF-8) becomes "?", which no name to open may hold, so
// such a name can never lead to another file.
[[nodiscard]] Text nameToCp437(const std::string& utf8);

// The code page 437 code of a Unicode code point, or -1 when it has none.
// Control characters below 32 and 127 map to themselves, so typed keys keep
// their codes.
[[nodiscard]] int cp437FromCodePoint(char32_t codePoint);

// One step of UTF-8 decoding at the start of bytes[0..count): a character of
// length bytes, length bytes that form no character, or the first bytes of a
// character whose rest has not arrived (length 0). Shared by the text
// conversion and the keyboard, which must wait for the rest of a key.
struct Utf8Step {
    enum Kind { character, malformed, incomplete };
    Kind kind;
    std::size_t length;
    char32_t codePoint;
};
[[nodiscard]] Utf8Step decodeUtf8Step(const unsigned char* bytes, std::size_t count);

}  // namespace meridox
