#pragma once

#include <csignal>

namespace meridox {

// Whoever started the program set the signal to be ignored (nohup, a
// background job): it stays so.
[[nodiscard]] bool signalIgnored(int signalNumber) noexcept;

// Lets the signal take its default action now, also from its own handler,
// where it is blocked: the default action set, the signal raised and let
// through. The action it had before goes to previous when one is given.
// Async-signal-safe.
void raiseWithDefaultAction(int signalNumber, struct sigaction* previous = nullptr) noexcept;

}  // namespace meridox
