#include "console/fault_signals.hpp"

#include <csignal>
#include <cstddef>

#include "console/terminal_mode.hpp"
#include "process/signal_actions.hpp"
#include "process/unfinished_file.hpp"

namespace meridox {

namespace {

constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// A stack overflow leaves no stack for the handler: it runs on this one.
constexpr std::size_t handlerStackSize = std::size_t{64} * 1024;
alignas(16) char handlerStack[handlerStackSize];

extern "C" void onFaultSignal(int signalNumber)
{
    giveTerminalBack();
    removeUnfinishedFile();
    // The action is the default again (SA_RESETHAND), and the signal is not
    // blocked (SA_NODEFER): it ends the program here, or, for a fault of the
    // code, when the faulting instruction runs again.
    (void)raise(signalNumber);
}

}  // namespace

void installFaultHandlers()
{
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    const bool ownStack = sigaltstack(&stack, nullptr) == 0;
    struct sigaction action {};
    action.sa_handler = onFaultSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER | (ownStack ? SA_ONSTACK : 0);
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : faultSignals) {
        if (!signalIgnored(signalNumber)) {
            sigaction(signalNumber, &action, nullptr);
        }
    }
}

}  // namespace meridox
