#include "console/keyboard.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "console/terminal_mode.hpp"
#include "process/stop_request.hpp"

namespace meridox {

namespace {

// How long the rest of an escape sequence or of a UTF-8 character may take
// to arrive before what came so far counts on its own (a lone Esc).
constexpr int continuationWaitMs = 50;

}  // namespace

Keyboard::Keyboard(int inputFd, Screen& screen)
    : inputFd_(inputFd), screen_(screen), decoder_(::isatty(inputFd) != 0)
{
}

bool Keyboard::waitReadable(int timeoutMs)
{
    // The wake pipe ends the wait for a stop that came just before it began;
    // a pipe as output tells when its reader has gone, and with it the screen.
    const bool watchOutput = screen_.mayStall() && !screen_.isTerminal() && !screen_.failed();
    pollfd fds[3] = {{inputFd_, POLLIN, 0},
                     {stopWakeFd(), POLLIN, 0},
                     {watchOutput ? screen_.descriptor() : -1, 0, 0}};
    // A job brought to the foreground by fg while it ran gets no signal: a
    // wait without end looks now and then whether raw mode can be set.
    constexpr int foregroundLookMs = 100;
    const bool looking = timeoutMs < 0 && rawModePending();
    const int ready = ::poll(fds, 3, looking ? foregroundLookMs : timeoutMs);
    if (looking) {
        takeUpRawMode();
    }
    if (ready > 0 && (fds[2].revents & (POLLERR | POLLHUP)) != 0) {
        screen_.fail(EPIPE);
        return false;
    }
    if (ready > 0) {
        return fds[0].revents != 0;
    }
    if (ready < 0 && errno != EINTR) {
        inputClosed_ = true;
    }
    return false;
}

void Keyboard::readAvailable()
{
    char chunk[1024];
    const ssize_t count = ::read(inputFd_, chunk, sizeof chunk);
    if (count > 0) {
        decoder_.feed(chunk, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        inputClosed_ = true;
    }
}

Text Keyboard::nextKey(bool blocking)
{
    // Nobody can see the question: the program must not wait for its answer.
    screen_.flushNow();
    screen_.checkScreen();
    bool triedRead = false;
    for (;;) {
        throwIfStopRequested();
        screen_.checkScreen();
        KeyDecoder::Step step = decoder_.next(false);
        if (step.outcome == KeyDecoder::Outcome::key) {
            return step.key;
        }
        if (step.outcome == KeyDecoder::Outcome::swallowed) {
            continue;
        }
        if (step.outcome == KeyDecoder::Outcome::needMore) {
            if (!inputClosed_ && waitReadable(continuationWaitMs)) {
                readAvailable();
                continue;
            }
            step = decoder_.next(true);
            if (step.outcome == KeyDecoder::Outcome::key) {
                throwIfStopRequested();
                return step.key;
            }
            continue;
        }
        // No byte left to decode.
        if (inputClosed_) {
            requestStop(StopCause::keyboardClosed);
            throwStopRequested();
        }
        if (!blocking) {
            if (triedRead || !waitReadable(0)) {
                return {};
            }
            triedRead = true;
            readAvailable();
            continue;
        }
        screen_.flushNow();
        if (waitReadable(-1)) {
            readAvailable();
        }
    }
}

void Keyboard::waitForKey()
{
    throwIfStopRequested();
    screen_.flushNow();
    screen_.checkScreen();
    if (decoder_.hasPendingBytes() || inputClosed_) {
        return;
    }
    if (waitReadable(-1)) {
        readAvailable();
    }
}

}  // namespace meridox
