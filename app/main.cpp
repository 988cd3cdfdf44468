#include <unistd.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "cli/info_text.hpp"
#include "cli/invocation.hpp"
#include "console/console.hpp"
#include "console/fault_signals.hpp"
#include "console/terminal_mode.hpp"
#include "endings/before_console.hpp"
#include "endings/error_trap.hpp"
#include "endings/program_end.hpp"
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
        meridox::tellTerminated();
    }
    _exit(meridox::exitStatusOf({meridox::RunEnd::internalError}));
}

int run(int argc, char** argv)
{
    const meridox::Invocation invocation =
        meridox::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before the console exists: no key wait, the terminal untouched.
    switch (invocation.mode) {
        // A line that cannot be written is an output failure.
        case meridox::StartMode::usageError:
            return meridox::exitStatusOf({meridox::writeBeforeConsole(
                STDERR_FILENO, invocation.usageMessage + "\n", meridox::RunEnd::usageRefused)});
        case meridox::StartMode::help:
        case meridox::StartMode::version:
            return meridox::exitStatusOf(
                {meridox::answerInfoSwitch(invocation.mode, STDOUT_FILENO)});
        default: break;
    }
    meridox::installStopHandlers();
    meridox::installFaultHandlers();
    meridox::installSuspendHandlers();
    // With the data file on standard output, the screen is standard error.
    meridox::Console console(
        STDIN_FILENO, meridox::writesToStandardOutput(invocation) ? STDERR_FILENO : STDOUT_FILENO);
    console.enterRawMode();
    meridox::Ending end;
    try {
        end = meridox::runProgram(console, invocation);
    } catch (const meridox::StopRequested& stop) {
        end = meridox::endingOfStop(stop);
    } catch (const std::bad_alloc&) {
        end = meridox::RunEnd::outOfMemory;
    } catch (const std::exception& error) {
        end = {meridox::RunEnd::internalError, 0, meridox::InternalFault{error.what()}};
    }
    return meridox::endProgram(console, end);
}

}  // namespace

int main(int argc, char** argv)
{
    std::set_terminate(onTerminate);
    // Before anything is written: a reader that has gone makes a write fail,
    // which is told, instead of ending the program unseen.
    meridox::ignoreOutputSignals();
    if (!meridox::openClosedStandardDescriptors()) {
        // Silent: standard error may be the descriptor that is missing.
        return meridox::exitStatusOf({meridox::RunEnd::internalError});
    }
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        meridox::tellOutOfMemory();
        return meridox::exitStatusOf({meridox::RunEnd::outOfMemory});
    }
}
