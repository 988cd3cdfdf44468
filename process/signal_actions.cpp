#include "process/signal_actions.hpp"

#include <csignal>

namespace meridox {

bool signalIgnored(int signalNumber) noexcept
{
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void raiseWithDefaultAction(int signalNumber, struct sigaction* previous) noexcept
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signalNumber, &byDefault, previous);
    (void)raise(signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

}  // namespace meridox
