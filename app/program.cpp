#include "app/program.hpp"

#include <utility>
#include <variant>

#include "app/command_line.hpp"
#include "app/conversion_run.hpp"
#include "app/dialogue.hpp"
#include "app/help_screen.hpp"
#include "console/console.hpp"
#include "process/exit_status.hpp"

namespace meridox {

namespace {

void finish(Console& console)
{
    console.newLine();
    console.showText("Ende des Programms");
    console.newLine();
}

int exitStatusOf(RunEnd end)
{
    switch (end) {
        case RunEnd::normal: return exitStatus::normal;
        case RunEnd::noHeader: return exitStatus::noHeader;
        case RunEnd::sourceIncomplete: return exitStatus::sourceIncomplete;
        case RunEnd::namesRefused:
        case RunEnd::fileMessage: return exitStatus::fileMessage;
        case RunEnd::writeFailure: return exitStatus::writeFailure;
    }
    return exitStatus::internalError;
}

// A file that cannot be used or written ends the program at once, without
// its closing line.
bool endsAtOnce(RunEnd end)
{
    return end == RunEnd::fileMessage || end == RunEnd::writeFailure;
}

RunEnd converse(Console& console, const CommandLine& commandLine)
{
    showHelpScreen(console);
    if (!waitForEnterOrEsc(console)) {
        return RunEnd::normal;
    }
    console.clearScreen();
    RunFiles files;
    switch (commandLine.runMode) {
        case RunMode::helpOnly: return RunEnd::normal;
        case RunMode::commandLine:
            // Only the dialogue has base names; from the command line the names
            // as typed stand in for them on the screen.
            files = {commandLine.sourceName, commandLine.targetName, commandLine.sourceName,
                     commandLine.targetName, commandLine.extraNames};
            showLine(console, confirmationLine(files.sourceName, files.targetName));
            break;
        case RunMode::dialogue: {
            auto answer = askFileNames(console);
            if (const RunEnd* end = std::get_if<RunEnd>(&answer)) {
                return *end;
            }
            files = std::get<RunFiles>(std::move(answer));
            break;
        }
    }

    showLine(console, "Gelesen wird von    " + files.sourceBase);
    showLine(console, "Geschrieben wird in " + files.targetBase);
    console.newLine();
    const Text scoringGroupLetter = askScoringGroup(console);
    return convertFiles(console, files, scoringGroupLetter).end;
}

}  // namespace

int runProgram(Console& console, const std::vector<Text>& arguments)
{
    const RunEnd end = converse(console, parseCommandLine(arguments));
    if (!endsAtOnce(end)) {
        finish(console);
    }
    return exitStatusOf(end);
}

}  // namespace meridox
