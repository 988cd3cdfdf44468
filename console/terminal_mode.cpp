#include "console/terminal_mode.hpp"

#include <unistd.h>

#include <cerrno>

namespace meridox {

namespace {

int setAttributes(int fd, const termios& settings)
{
    int result = 0;
    do {
        result = ::tcsetattr(fd, TCSANOW, &settings);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

bool TerminalMode::enterRaw(int fd)
{
    if (active_) {
        return true;
    }
    termios settings{};
    if (::isatty(fd) == 0 || ::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    saved_ = settings;
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    settings.c_lflag |= ISIG;
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    // Ctrl+Z would leave a suspended program with the terminal still raw.
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (setAttributes(fd, settings) != 0) {
        return false;
    }
    fd_ = fd;
    active_ = true;
    return true;
}

void TerminalMode::restore() noexcept
{
    if (!active_) {
        return;
    }
    active_ = false;
    (void)setAttributes(fd_, saved_);
}

}  // namespace meridox
