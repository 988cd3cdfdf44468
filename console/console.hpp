#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The console of the program, what the rest of it sees: the screen
// (screen.hpp: a cursor column, a width, and the line wrapping rules of the
// dialogue; code page 437 glyphs as UTF-8 on a terminal, elsewhere the plain
// transcript of what the screen would show), the keyboard with its waits
// (keyboard.hpp), the prompt of a typed answer (prompt.hpp) and the
// terminal's modes.
class Console {
public:
    // widthOverride > 0 fixes the width (tests); otherwise the terminal's, or 80.
    Console(int inputFd, int outputFd, int widthOverride = 0);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Raw keyboard (no echo, no line editing) when the input is a terminal;
    // restoreTerminal undoes it and is safe to call more than once.
    void enterRawMode();
    void restoreTerminal();
    // On a terminal, a fresh line for whatever comes after the program, also
    // after a stop (when nothing else may be shown any more).
    void endLineOnTerminal();

    // The console operations below throw StopRequested once a stop was requested.
    void showText(std::string_view text);
    // showText and newLine: the text as one line of the screen.
    void showLine(std::string_view text);
    // showLine of a text known to be printable ASCII, which needs no glyphs.
    void showAsciiLine(std::string_view text);
    void newLine();
    void clearScreen();
    // Does not wait: empty text when no key is waiting, one character, or
    // the two characters of a key without a character (key_decoder.hpp).
    [[nodiscard]] Text pollKey();
    // Sleeps until a key may be waiting (or a stop request); never spins.
    void waitForKey();
    // Prompt, "? ", a typed line with simple editing; returns the line as typed.
    // A character that code page 437 has no form for is shown as "?" and sets
    // *withoutForm (when given): such a line names nothing the user meant.
    [[nodiscard]] Text askLine(const Text& prompt, bool* withoutForm = nullptr);

    void flush();
    // Whether a write of the screen output failed, and its errno (0 when the
    // system gave none). From then on nothing more is written, and a wait
    // for a key ends the program (StopRequested, StopCause::screenGone).
    [[nodiscard]] bool outputFailed() const;
    [[nodiscard]] int outputError() const;

    [[nodiscard]] int column() const;  // 1 = first column
    [[nodiscard]] int width() const;

private:
    // Shows a printable line whole when it fits from the first column; false
    // when it does not.
    bool showWholeLine(std::string_view text);
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace meridox
