#include <unistd.h>

#include <exception>
#include <string>
#include <vector>

#include "app/info_text.hpp"
#include "app/invocation.hpp"
#include "app/output_failure.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/fault_signals.hpp"
#include "console/terminal_mode.hpp"
#include "process/error_line.hpp"
#include "process/exit_status.hpp"
#include "process/platform.hpp"
#include "process/stop_request.hpp"

int main(int argc, char** argv)
{
    meridox::openClosedStandardDescriptors();
    const meridox::Invocation invocation =
        meridox::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before the console exists: no key wait, the terminal untouched.
    switch (invocation.mode) {
        case meridox::StartMode::usageError:
            // The parser has made the whole line: it does no output itself.
            (void)meridox::writeWhole(STDERR_FILENO, invocation.usageMessage + "\n");
            return meridox::exitStatus::usageError;
        case meridox::StartMode::help:
        case meridox::StartMode::version:
            return meridox::answerInfoSwitch(invocation.mode, STDOUT_FILENO);
        default: break;
    }
    meridox::installStopHandlers();
    meridox::installFaultHandlers();
    meridox::installSuspendHandlers();
    meridox::Console console(STDIN_FILENO, STDOUT_FILENO);
    console.enterRawMode();
    int status = meridox::exitStatus::normal;
    bool keyboardClosed = false;
    try {
        status = meridox::runProgram(console, invocation);
    } catch (const meridox::StopRequested& stop) {
        status = stop.exitStatus();
        keyboardClosed = status == meridox::exitStatus::keyboardClosed;
        // The shell's prompt must not start in the middle of an answer.
        console.endLineOnTerminal();
    } catch (const std::exception& error) {
        // Still hand the terminal back in its old state before reporting.
        console.flush();
        console.restoreTerminal();
        meridox::reportOnStandardError("interner Fehler", error.what());
        return meridox::exitStatus::internalError;
    }
    console.flush();
    console.restoreTerminal();
    if (console.outputFailed()) {
        meridox::reportOutputFailure(console.outputError());
        if (status == meridox::exitStatus::normal) {
            status = meridox::exitStatus::outputFailed;
        }
    }
    if (const int signalNumber = meridox::stopSignal(); signalNumber != 0) {
        // Files are closed and the terminal is back: end as the signal asked.
        meridox::endBySignal(signalNumber);
    }
    if (keyboardClosed) {
        meridox::reportOnStandardError("Standardeingabe", "zu Ende, Programm abgebrochen");
    }
    return status;
}
