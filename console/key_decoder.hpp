#pragma once

#include <cstddef>
#include <string>

#include "text/text.hpp"

namespace meridox {

// Turns the bytes that a terminal or a pipe delivers into keys: a character
// as a one-character text in code page 437, a key without a character (an
// arrow, a function key, Alt with a character) as two characters.
class KeyDecoder {
public:
    // Only a terminal sends escape sequences; from a pipe or a file, ESC is
    // the Esc key and the bytes after it are keys of their own.
    explicit KeyDecoder(bool fromTerminal = true) : fromTerminal_(fromTerminal) {}

    enum class Outcome {
        key,        // one key decoded
        swallowed,  // bytes that make no key were consumed; ask again
        needMore,   // the bytes so far may be the start of a longer key
        empty,      // no bytes left
    };
    struct Step {
        Outcome outcome;
        Text key;
    };

    void feed(const char* bytes, std::size_t count);

    // The next key. With inputPaused the bytes so far are all there is for the
    // moment, so an escape or a UTF-8 sequence cut short is settled now.
    [[nodiscard]] Step next(bool inputPaused);

    [[nodiscard]] bool hasPendingBytes() const { return at_ < bytes_.size(); }

private:
    [[nodiscard]] Step escapeKey(bool inputPaused);
    [[nodiscard]] Step utf8Key(bool inputPaused);
    [[nodiscard]] Step take(std::size_t count, Text key);

    bool fromTerminal_;
    std::string bytes_;
    std::size_t at_ = 0;
    // A line feed right after a carriage return belongs to the same Enter.
    bool afterCarriageReturn_ = false;
};

// The character codes of the keys that the dialogue acts on.
namespace keyCode {
inline constexpr unsigned char enter = '\r';
inline constexpr unsigned char backspace = '\b';
inline constexpr unsigned char escape = '\x1b';
}  // namespace keyCode

// A key without a character is code 0 and a second code. Only Left acts on a
// typed line (it takes back a character); every other such key is one key
// that adds code 0.
namespace keyCode {
inline constexpr unsigned char left = 75;  // as a PC keyboard gives it
inline constexpr unsigned char otherWithoutCharacter = 0;
// A typed character that code page 437 has no form for, such as the euro sign:
// it must not vanish from the answer unseen.
inline constexpr unsigned char characterWithoutForm = 0xff;
}  // namespace keyCode

[[nodiscard]] Text keyWithoutCharacter(unsigned char second);

}  // namespace meridox
