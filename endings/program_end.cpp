#include "endings/program_end.hpp"

#include "console/console.hpp"
#include "endings/error_trap.hpp"
#include "process/stop_request.hpp"

namespace meridox {

void closeProgram(Console& console, RunEnd end, bool quiet, Within within)
{
    if (quiet || (within == Within::oneRun && end == RunEnd::fileRefused)) {
        return;
    }
    // A log refused for its group (-g auto) has had its empty line.
    if (within == Within::oneRun && end != RunEnd::groupWithoutLetter) {
        console.newLine();
    }
    console.showText("Ende des Programms");
    console.newLine();
}

int endProgram(Console& console, Ending end)
{
    const bool stopped = end.kind == RunEnd::keyboardClosed || end.kind == RunEnd::screenGone ||
                         end.kind == RunEnd::stoppedBySignal;
    if (stopped) {
        // The shell's prompt must not start in the middle of an answer.
        console.endLineOnTerminal();
    }
    console.flush();
    // The terminal in its old state before anything more is said.
    console.restoreTerminal();
    if (end.kind == RunEnd::outOfMemory || end.kind == RunEnd::internalError) {
        tellEnding(console, end, {});
        return exitStatusOf(end);
    }
    if (console.outputFailed()) {
        const Ending lost{RunEnd::screenGone, console.outputError()};
        tellEnding(console, lost, {});
        end.kind = prevailing(end.kind, lost.kind, Within::oneRun);
    }
    if (const int signalNumber = stopSignal(); signalNumber != 0) {
        // Files are closed and the terminal is back: end as the signal asked.
        endBySignal(signalNumber);
        return exitStatusOf(endingOfStop(StopCause::signal, signalNumber));
    }
    if (end.kind == RunEnd::keyboardClosed) {
        tellEnding(console, end, {});
    }
    return exitStatusOf(end);
}

}  // namespace meridox
