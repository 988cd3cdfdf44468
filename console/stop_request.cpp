#include "console/stop_request.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace meridox {

namespace {

// The exit status asked for, 0 while no stop is requested. The first request
// wins, so the status tells what ended the program.
volatile std::sig_atomic_t requestedStatus = 0;

static_assert(SIG_ATOMIC_MAX >= 255, "an exit status must fit into sig_atomic_t");

// Both ends of the pipe that wakes a waiting poll; set up before the handlers.
int wakeReadFd = -1;
int wakeWriteFd = -1;

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void wake() noexcept
{
    if (wakeWriteFd >= 0) {
        const int savedErrno = errno;
        const char byte = 0;
        (void)!::write(wakeWriteFd, &byte, 1);
        errno = savedErrno;
    }
}

extern "C" void onStopSignal(int signalNumber)
{
    if (requestedStatus == 0) {
        requestedStatus = 128 + signalNumber;
    }
    wake();
}

bool makeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void openWakePipe()
{
    if (wakeReadFd >= 0) {
        return;
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return;  // then a wait only ends at EINTR
    }
    if (!makeNonBlocking(ends[0]) || !makeNonBlocking(ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    wakeReadFd = ends[0];
    wakeWriteFd = ends[1];
}

}  // namespace

void installStopHandlers()
{
    openWakePipe();
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // No SA_RESTART: a blocking poll or read returns with EINTR.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : stopSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (const int signalNumber : stopSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
    // A console reader that went away must not kill the program before the
    // target file is closed; the failed console writes are simply dropped.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool stopRequested() noexcept
{
    return requestedStatus != 0;
}

int stopExitStatus() noexcept
{
    return static_cast<int>(requestedStatus);
}

void requestStop(int exitStatus) noexcept
{
    if (requestedStatus == 0) {
        requestedStatus = static_cast<std::sig_atomic_t>(exitStatus);
    }
    wake();
}

void clearStopRequest() noexcept
{
    requestedStatus = 0;
    if (wakeReadFd >= 0) {
        char bytes[64];
        while (::read(wakeReadFd, bytes, sizeof bytes) > 0) {
        }
    }
}

int stopWakeFd() noexcept
{
    return wakeReadFd;
}

}  // namespace meridox
