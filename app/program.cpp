#include "app/program.hpp"

#include "app/command_line.hpp"
#include "app/conversion_run.hpp"
#include "app/dialogue.hpp"
#include "app/help_screen.hpp"
#include "app/run_state.hpp"
#include "console/console.hpp"

namespace meridox {

namespace {

void finish(Console& console)
{
    console.newLine();
    console.showText("Ende des Programms");
    console.newLine();
}

int converse(Console& console, RunState& state)
{
    showHelpScreen(console);
    if (!waitForEnterOrEsc(console)) {
        return exitStatus::normal;
    }
    console.clearScreen();
    if (state.runMode == RunMode::helpOnly) {
        return exitStatus::normal;
    }
    if (state.runMode == RunMode::commandLine) {
        showLine(console, confirmationLine(state.sourceName, state.targetName));
    } else if (!askFileNames(console, state)) {
        return exitStatus::normal;
    }

    showLine(console, "Gelesen wird von    " + state.sourceBase);
    showLine(console, "Geschrieben wird in " + state.targetBase);
    console.newLine();
    askScoringGroup(console, state);
    if (!convertFiles(console, state)) {
        return exitStatus::fileMessage;
    }
    if (state.sourceIncomplete) {
        return exitStatus::sourceIncomplete;
    }
    // Still looking for the header when the source ended.
    return state.headerPhase ? exitStatus::noHeader : exitStatus::normal;
}

}  // namespace

int runProgram(Console& console, const std::vector<Text>& arguments)
{
    RunState state;
    const CommandLine commandLine = parseCommandLine(arguments);
    state.runMode = commandLine.runMode;
    if (state.runMode == RunMode::commandLine) {
        // Only the dialogue has base names; from the command line the names
        // as typed stand in for them on the screen.
        state.sourceName = commandLine.sourceName;
        state.targetName = commandLine.targetName;
        state.extraNames = commandLine.extraNames;
        state.sourceBase = commandLine.sourceName;
        state.targetBase = commandLine.targetName;
    }
    try {
        const int status = converse(console, state);
        finish(console);
        return status;
    } catch (const ProgramEnd& end) {
        return end.status();
    }
}

}  // namespace meridox
