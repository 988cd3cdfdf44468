#pragma once

#include <exception>

namespace meridox {

// Ctrl+C, SIGTERM and SIGHUP set a stop request; the program then ends at the
// next console operation, as at its normal end, with nothing more shown.
void installStopHandlers();
[[nodiscard]] bool stopRequested() noexcept;
// Exit status that the stop asks for: 128 + signal number, or the one given to requestStop.
[[nodiscard]] int stopExitStatus() noexcept;
void requestStop(int exitStatus) noexcept;
// For tests: forget an earlier request.
void clearStopRequest() noexcept;
// Becomes readable when a stop is requested, so that a wait in poll(2) wakes
// even for a signal that came just before the wait began; -1 before
// installStopHandlers.
[[nodiscard]] int stopWakeFd() noexcept;

// Thrown by the console operations once a stop has been requested.
class StopRequested : public std::exception {
public:
    explicit StopRequested(int exitStatus) : exitStatus_(exitStatus) {}
    [[nodiscard]] int exitStatus() const noexcept { return exitStatus_; }
    [[nodiscard]] const char* what() const noexcept override { return "stop requested"; }

private:
    int exitStatus_;
};

// Exit status when the keyboard input ends (a closed pipe or terminal).
inline constexpr int exitKeyboardClosed = 3;

}  // namespace meridox
