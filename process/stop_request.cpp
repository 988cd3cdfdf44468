#include "process/stop_request.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

#include "process/signal_actions.hpp"

namespace meridox {

namespace {

constexpr auto noCause = static_cast<std::sig_atomic_t>(StopCause::none);
// The StopCause asked for, none while no stop is requested; the first
// request wins.
volatile std::sig_atomic_t requestedCause = noCause;
// The signal behind that request, 0 for a request of the program's own.
volatile std::sig_atomic_t requestedSignal = 0;

// Both ends of the pipe that wakes a waiting poll; set up before the handlers.
int wakeReadFd = -1;
int wakeWriteFd = -1;

// Every signal that comes from outside and whose default action ends the
// process: with a handler of its own, the program ends by it after its
// cleanup, the terminal given back. (SIGPIPE and SIGXFSZ are ignored below;
// the faults, which cannot wait for a cleanup, have handlers of their own.)
constexpr int stopSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};

template <typename Action>
void forEachStopSignal(Action action)
{
    for (const int signalNumber : stopSignals) {
        action(signalNumber);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        action(signalNumber);
    }
}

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
    if (requestedCause == noCause) {
        requestedSignal = signalNumber;
        requestedCause = static_cast<std::sig_atomic_t>(StopCause::signal);
    }
    wake();
}

void ignore(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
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
    forEachStopSignal([&action](int signalNumber) { sigaddset(&action.sa_mask, signalNumber); });
    forEachStopSignal([&action](int signalNumber) {
        // Whoever started the program asked it not to be stopped this way.
        if (!signalIgnored(signalNumber)) {
            sigaction(signalNumber, &action, nullptr);
        }
    });
    ignoreOutputSignals();
}

void ignoreOutputSignals()
{
    // A console reader that went away must not kill the program before the
    // target file is closed; the failed console writes are simply dropped.
    ignore(SIGPIPE);
    // A file-size limit then fails the write (EFBIG), which the program
    // reports, instead of killing it in the middle of a line.
    ignore(SIGXFSZ);
}

bool stopRequested() noexcept
{
    return stopCause() != StopCause::none;
}

StopCause stopCause() noexcept
{
    return static_cast<StopCause>(requestedCause);
}

void requestStop(StopCause cause) noexcept
{
    if (requestedCause == noCause) {
        requestedCause = static_cast<std::sig_atomic_t>(cause);
    }
    wake();
}

int stopSignal() noexcept
{
    return static_cast<int>(requestedSignal);
}

void endBySignal(int signalNumber) noexcept
{
    if (signalNumber == SIGQUIT) {
        // The end was asked for; a core file would only be litter.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }
    raiseWithDefaultAction(signalNumber);
}

void throwIfStopRequested()
{
    if (stopRequested()) {
        throwStopRequested();
    }
}

void throwStopRequested()
{
    throw StopRequested(stopCause(), stopSignal());
}

bool waitUntilWritable(int fd) noexcept
{
    const int savedErrno = errno;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeReadFd, POLLIN, 0}};
    bool writable = false;
    for (;;) {
        const int ready = ::poll(fds, wakeReadFd >= 0 ? 2 : 1, stopRequested() ? 0 : -1);
        if (ready < 0 && errno == EINTR) {
            continue;  // a suspend, or the stop itself: then only a look
        }
        // An error or a hang-up counts as writable: the write then reports it.
        writable = ready > 0 && fds[0].revents != 0;
        if (ready > 0 && !writable && !stopRequested()) {
            continue;
        }
        break;
    }
    errno = savedErrno;
    return writable;
}

bool writesMayWait(int fd) noexcept
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || ::isatty(fd) != 0);
}

void clearStopRequest() noexcept
{
    requestedCause = noCause;
    requestedSignal = 0;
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
