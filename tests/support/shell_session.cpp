#include "support/shell_session.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace meridox::testing {

ShellSession::ShellSession(const std::string& shell, const std::string& workingDirectory)
    : TmuxSession(shell, workingDirectory)
{
    run("set -m; ulimit -c 0; PS1='P> '");
}

void ShellSession::run(const std::string& command)
{
    type(command);
    sendKeys("Enter");
}

bool ShellSession::runAndWait(const std::string& command, const std::string& mark)
{
    run(command + "; echo '[" + mark.substr(0, 1) + "''" + mark.substr(1) + "]'");
    return waitFor("[" + mark + "]");
}

termios ShellSession::paneSettings() const
{
    termios settings{};
    const int fd = ::open(paneTty().c_str(), O_RDONLY | O_NOCTTY);
    if (fd >= 0) {
        (void)::tcgetattr(fd, &settings);
        ::close(fd);
    }
    return settings;
}

}  // namespace meridox::testing
