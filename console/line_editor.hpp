#pragma once

#include <cstddef>
#include <vector>

#include "text/text.hpp"

namespace meridox {

// The editing of a typed answer, key by key: Backspace and Left take back one
// character, Esc the whole line, Enter ends it; any other key without a
// character counts as code 0, and so does a character that code page 437 has
// no form for, which is also marked. The screen follows each edit.
class LineEditor {
public:
    // As long as the longest text: far beyond any name that the system takes,
    // so that no name is ever cut into another one; only the memory that a
    // runaway paste could take is bounded.
    static constexpr std::size_t longestAnswer = maxTextLength;

    enum class Edit {
        none,      // nothing changed (a full line, nothing to take back)
        added,     // the last character of line() is new
        removed,   // one character was taken back
        cleared,   // every character was taken back
        finished,  // Enter: line() is the answer
    };

    // key: one character, or the two of a key without a character.
    [[nodiscard]] Edit take(const Text& key);
    [[nodiscard]] const Text& line() const noexcept { return line_; }
    // Whether the line holds a character without a code page 437 form: it
    // names nothing the user could mean.
    [[nodiscard]] bool holdsCharacterWithoutForm() const noexcept { return !withoutForm_.empty(); }

private:
    Edit add(char code);
    Edit removeLast();

    Text line_;
    std::vector<std::size_t> withoutForm_;  // where such characters stand in line_
};

}  // namespace meridox
