#pragma once

#include <climits>
#include <cstddef>
#include <exception>

namespace meridox {

// Ctrl+C, SIGQUIT, SIGTERM, SIGHUP and every other signal from outside whose
// default action ends the process (SIGUSR1, SIGALRM, the real-time signals,
// ...) set a stop request; the program then ends at the next console
// operation, as at its normal end, with nothing more shown. A signal that is ignored at the start
// (nohup, a background job) stays ignored. A file-size limit is ignored too, so that it fails the
// write.
void installStopHandlers();
// SIGPIPE and SIGXFSZ ignored, so that a reader that has gone or a file-size
// limit fails the write, which the program reports.
void ignoreOutputSignals();
// What asked for a stop; the endings room says what each means. The first
// request wins, so the cause tells what ended the program.
enum class StopCause { none, signal, keyboardClosed, screenGone };
[[nodiscard]] bool stopRequested() noexcept;
[[nodiscard]] StopCause stopCause() noexcept;
void requestStop(StopCause cause) noexcept;
// The signal that asked for the stop, 0 when no signal did.
[[nodiscard]] int stopSignal() noexcept;
// Ends the process by that signal after its cleanup, so that the caller (a
// shell loop) sees that it was interrupted; returns only when the signal
// does not end it.
void endBySignal(int signalNumber) noexcept;
// Throw StopRequested with the cause of the stop: the first once a stop is
// requested, the second in any case.
void throwIfStopRequested();
[[noreturn]] void throwStopRequested();
// For tests: forget an earlier request.
void clearStopRequest() noexcept;
// Becomes readable when a stop is requested, so that a wait in poll(2) wakes
// even for a signal that came just before the wait began; -1 before
// installStopHandlers.
[[nodiscard]] int stopWakeFd() noexcept;

// Waits until fd (a pipe, socket or terminal) takes a write of up to
// atomicWriteSize bytes without blocking. False when a stop request came
// first; once a stop is requested it only looks, so the cleanup never waits
// on an output that stalls.
[[nodiscard]] bool waitUntilWritable(int fd) noexcept;
// A pipe, a socket or a terminal, whose reader may stall.
[[nodiscard]] bool writesMayWait(int fd) noexcept;
inline constexpr std::size_t atomicWriteSize = PIPE_BUF;

// Thrown by the console operations once a stop has been requested.
class StopRequested : public std::exception {
public:
    StopRequested(StopCause cause, int signalNumber) : cause_(cause), signal_(signalNumber) {}
    [[nodiscard]] StopCause cause() const noexcept { return cause_; }
    // The signal behind a StopCause::signal.
    [[nodiscard]] int signalNumber() const noexcept { return signal_; }
    [[nodiscard]] const char* what() const noexcept override { return "stop requested"; }

private:
    StopCause cause_;
    int signal_;
};

}  // namespace meridox
