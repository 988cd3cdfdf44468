#pragma once

#include <termios.h>

namespace meridox {

// The keyboard of a terminal in raw mode: keys arrive one by one, unechoed and
// unedited, while Ctrl+C still raises SIGINT and the terminal's suspend key
// (Ctrl+Z) SIGTSTP. Does nothing for a non-terminal.
class TerminalMode {
public:
    TerminalMode() = default;
    ~TerminalMode() { restore(); }
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // False when fd is no terminal (then nothing changes).
    bool enterRaw(int fd);
    // Puts back the settings that enterRaw found; harmless when already done.
    void restore() noexcept;

private:
    int fd_ = -1;
    bool active_ = false;
    termios saved_{};
};

// Ctrl+Z and SIGTSTP stop the program as the shell expects, with the
// terminal's own settings back while it is stopped; when it goes on in the
// terminal's foreground, the raw mode of the moment comes back. In the
// background the modes are never touched (no stop by SIGTTOU), so a stopped
// job can be ended or run on with bg. A SIGTSTP ignored at the start stays
// ignored.
void installSuspendHandlers();
// Where the screen's cursor stands, so that a suspend lets the shell start a
// line of its own: outputFd is the terminal, midLine whether the cursor
// stands after the start of a line.
void noteCursorLine(int outputFd, bool midLine) noexcept;
// Puts back the settings that the raw mode replaced, at once and without
// the object that set it: for a fault, whose handler is all that still runs.
// Safe in a signal handler.
void giveTerminalBack() noexcept;
// Whether raw mode is wanted but not set, because the program was in the
// background; takeUpRawMode sets it once the program is in the foreground.
[[nodiscard]] bool rawModePending() noexcept;
void takeUpRawMode() noexcept;
// Goes up by one each time the program goes on after being stopped.
[[nodiscard]] int continuedCount() noexcept;

}  // namespace meridox
