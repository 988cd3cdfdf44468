#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "endings/error_trap.hpp"
#include "cli/info_text.hpp"
#include "cli/invocation.hpp"
#include "endings/output_failure.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/fault_signals.hpp"
#include "console/terminal_mode.hpp"
#include "process/platform.hpp"
#include "process/stop_request.hpp"
#include "process/unfinished_file.hpp"

namespace {

// Reached when not even an exception could be made (no memory left for it),
// or when one escaped where none may: one line and the status of an internal
// error, the terminal given back, nothing allocated.
[[noreturn]] void onTerminate() noexcept
{
    meridox::giveTerminalBack();
    meridox::removeUnfinishedFile();
    if (std::current_exception() == nullptr) {
        meridox::tellOutOfMemory();
    } else {
        static constexpr char line[] = "meridox: interner Fehler: Programm abgebrochen\n";
        (void)!::write(STDERR_FILENO, line, sizeof line - 1);
    }
    _exit(meridox::exitStatusOf(meridox::RunEnd::internalError));
}

// The usage error's line; a line that cannot be written is an output failure.
meridox::RunEnd refuseUsage(const std::string& line)
{
    errno = 0;
    if (meridox::writeWhole(STDERR_FILENO, line + "\n")) {
        return meridox::RunEnd::usageRefused;
    }
    meridox::reportOutputFailure(errno);
    return meridox::RunEnd::screenGone;
}

int run(int argc, char** argv)
{
    const meridox::Invocation invocation =
        meridox::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before the console exists: no key wait, the terminal untouched.
    switch (invocation.mode) {
        case meridox::StartMode::usageError:
            return meridox::exitStatusOf(refuseUsage(invocation.usageMessage));
        case meridox::StartMode::help:
        case meridox::StartMode::version:
            return meridox::exitStatusOf(meridox::answerInfoSwitch(invocation.mode, STDOUT_FILENO));
        default: break;
    }
    meridox::installStopHandlers();
    meridox::installFaultHandlers();
    meridox::installSuspendHandlers();
    meridox::Console console(STDIN_FILENO, STDOUT_FILENO);
    console.enterRawMode();
    meridox::RunEnd end = meridox::RunEnd::normal;
    try {
        end = meridox::runProgram(console, invocation);
    } catch (const meridox::StopRequested& stop) {
        end = meridox::endingOfStop(stop.exitStatus());
        // The shell's prompt must not start in the middle of an answer.
        console.endLineOnTerminal();
    } catch (const std::bad_alloc&) {
        console.flush();
        console.restoreTerminal();
        meridox::tellOutOfMemory();
        return meridox::exitStatusOf(meridox::RunEnd::outOfMemory);
    } catch (const std::exception& error) {
        // Still hand the terminal back in its old state before reporting.
        console.flush();
        console.restoreTerminal();
        (void)meridox::tellEnding(console, meridox::RunEnd::internalError, {}, false, 0,
                                  error.what());
        return meridox::exitStatusOf(meridox::RunEnd::internalError);
    }
    console.flush();
    console.restoreTerminal();
    if (console.outputFailed()) {
        (void)meridox::tellEnding(console, meridox::RunEnd::screenGone, {}, false,
                                  console.outputError());
        if (end == meridox::RunEnd::normal) {
            end = meridox::RunEnd::screenGone;
        }
    }
    if (const int signalNumber = meridox::stopSignal(); signalNumber != 0) {
        // Files are closed and the terminal is back: end as the signal asked.
        meridox::endBySignal(signalNumber);
    }
    if (end == meridox::RunEnd::keyboardClosed) {
        (void)meridox::tellEnding(console, end, {});
    }
    return meridox::exitStatusOf(end);
}

}  // namespace

int main(int argc, char** argv)
{
    std::set_terminate(onTerminate);
    // Before anything is written: a reader that has gone makes a write fail,
    // which is told, instead of ending the program unseen.
    meridox::ignoreOutputSignals();
    meridox::openClosedStandardDescriptors();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        meridox::tellOutOfMemory();
        return meridox::exitStatusOf(meridox::RunEnd::outOfMemory);
    }
}
