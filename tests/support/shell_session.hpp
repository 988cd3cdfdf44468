#pragma once

#include <termios.h>

#include <string>

#include "support/tmux_session.hpp"

namespace meridox::testing {

// An interactive shell in a real terminal, for the program as one of its
// jobs: job control on, no core files, the prompt "P> ".
class ShellSession : public TmuxSession {
public:
    // Starts `shell` (e.g. "sh -i") in workingDirectory and sets it up; wait
    // for the prompt before the first command.
    ShellSession(const std::string& shell, const std::string& workingDirectory);

    // Types a command line into the shell.
    void run(const std::string& command);
    // A command whose end shows as [mark] on the screen (typed as [m''ark],
    // so that the echo of the command line does not show it already); false
    // when it never shows.
    bool runAndWait(const std::string& command, const std::string& mark);
    // The terminal settings of the pane as they are now.
    [[nodiscard]] termios paneSettings() const;
};

}  // namespace meridox::testing
