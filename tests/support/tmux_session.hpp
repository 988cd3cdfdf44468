#pragma once

#include <string>

namespace meridox::testing {

// A detached tmux session of 80 x 25 on a private server: the real terminal
// that the program runs in, typed at with send-keys and read with capture-pane.
class TmuxSession {
public:
    // Starts `shellCommand` through the shell in `workingDirectory`; the command
    // should keep the pane open (e.g. end in a sleep) to be read after the program.
    TmuxSession(const std::string& shellCommand, const std::string& workingDirectory);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool available();

    // Keys in tmux send-keys notation ("Enter", "Escape", "Left", "C-c", "BSpace").
    void sendKeys(const std::string& keys);
    // Literal text.
    void type(const std::string& text);
    [[nodiscard]] std::string screen() const;
    // Waits until the screen shows `text`; false when it never does.
    bool waitFor(const std::string& text) const;
    // The terminal device of the pane, to read its settings from outside.
    [[nodiscard]] std::string paneTty() const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_;
};

}  // namespace meridox::testing
