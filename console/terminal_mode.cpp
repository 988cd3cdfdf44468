#include "console/terminal_mode.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "process/signal_actions.hpp"

namespace meridox {

namespace {

// The terminal in raw mode right now, for the suspend handlers: they must
// not touch a terminal whose settings were given back already.
volatile std::sig_atomic_t rawInForce = 0;
int rawFd = -1;
termios ownSettings{};
termios rawSettings{};

volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t screenFd = -1;
volatile std::sig_atomic_t cursorMidLine = 0;

// Only the terminal's foreground process group may set its modes: from the
// background, tcsetattr would stop the program with SIGTTOU, and the modes
// are the shell's anyway. A terminal that is not the controlling one (no
// process group) has no such rule. Safe in a signal handler.
bool mayTouchModes(int fd)
{
    const pid_t group = ::tcgetpgrp(fd);
    return group < 0 || group == ::getpgrp();
}

int setAttributes(int fd, const termios& settings)
{
    if (!mayTouchModes(fd)) {
        return 0;
    }
    int result = 0;
    do {
        result = ::tcsetattr(fd, TCSANOW, &settings);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Raw mode wanted but not set, as the program was in the background: a
// shell's fg of a job that runs sends no SIGCONT, so the key wait looks.
volatile std::sig_atomic_t rawPending = 0;

void setRawMode()
{
    if (rawInForce == 0) {
        return;
    }
    rawPending = mayTouchModes(rawFd) ? 0 : 1;
    (void)setAttributes(rawFd, rawSettings);
}

extern "C" void onSuspendSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (rawInForce != 0) {
        if (cursorMidLine != 0) {
            // Only when the terminal takes it at once: a stalled one must
            // not keep the suspend waiting.
            pollfd screen{screenFd, POLLOUT, 0};
            if (::poll(&screen, 1, 0) == 1 && (screen.revents & POLLOUT) != 0) {
                (void)!::write(screenFd, "\r\n", 2);
            }
        }
        (void)setAttributes(rawFd, ownSettings);
    }
    // Stop with the default action, so the shell reports a stopped job; the
    // signal is blocked while this handler runs and stops the process as soon
    // as it is let through.
    struct sigaction own {};
    raiseWithDefaultAction(signalNumber, &own);
    // Going on. SIGCONT has brought raw mode back by now, unless the stop
    // never happened (an orphaned process group does not stop).
    sigaction(signalNumber, &own, nullptr);
    setRawMode();
    errno = savedErrno;
}

extern "C" void onContinueSignal(int)
{
    const int savedErrno = errno;
    setRawMode();
    continued = continued + 1;
    errno = savedErrno;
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
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    // Set before the raw mode, so that a suspend never finds half of them.
    rawInForce = 0;
    rawFd = fd;
    ownSettings = saved_;
    rawSettings = settings;
    if (setAttributes(fd, settings) != 0) {
        return false;
    }
    rawPending = mayTouchModes(fd) ? 0 : 1;
    rawInForce = 1;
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
    rawInForce = 0;
    rawPending = 0;
    (void)setAttributes(fd_, saved_);
}

void giveTerminalBack() noexcept
{
    if (rawInForce != 0) {
        rawInForce = 0;
        (void)setAttributes(rawFd, ownSettings);
    }
}

bool rawModePending() noexcept
{
    return rawPending != 0 && rawInForce != 0;
}

void takeUpRawMode() noexcept
{
    if (rawModePending()) {
        setRawMode();
    }
}

void installSuspendHandlers()
{
    if (signalIgnored(SIGTSTP)) {
        return;
    }
    struct sigaction action {};
    // No SA_RESTART: a wait for a key ends, so the screen can be brought back.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    action.sa_handler = onContinueSignal;
    sigaction(SIGCONT, &action, nullptr);
    // SIGCONT must reach its handler while the suspend handler waits.
    action.sa_handler = onSuspendSignal;
    sigaction(SIGTSTP, &action, nullptr);
}

void noteCursorLine(int outputFd, bool midLine) noexcept
{
    screenFd = outputFd;
    cursorMidLine = midLine ? 1 : 0;
}

int continuedCount() noexcept
{
    return static_cast<int>(continued);
}

}  // namespace meridox
