#include "app/program.hpp"

#include <utility>
#include <variant>

#include "app/batch_run.hpp"
#include "app/command_line.hpp"
#include "app/conversion_run.hpp"
#include "app/dialogue.hpp"
#include "app/help_screen.hpp"
#include "console/console.hpp"
#include "process/exit_status.hpp"
#include "text/cp437.hpp"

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

// The help screen and its key wait, unless -g asked for a run without
// questions; false after Esc.
bool helpScreenPassed(Console& console, const StartOptions& options)
{
    if (options.scoringGroup) {
        return true;
    }
    showHelpScreen(console);
    if (!waitForEnterOrEsc(console)) {
        return false;
    }
    console.clearScreen();
    return true;
}

RunEnd converse(Console& console, StartMode mode, const std::vector<Text>& names,
                const StartOptions& options)
{
    if (!helpScreenPassed(console, options) || mode == StartMode::helpOnly) {
        return RunEnd::normal;
    }
    const bool quiet = options.quiet;
    RunFiles files;
    if (mode == StartMode::twoNames) {
        files = filesFromCommandLine(names);
        if (!quiet) {
            console.showLine(confirmationLine(files.sourceName, files.targetName));
        }
    } else {
        auto answer = askFileNames(console);
        if (const RunEnd* end = std::get_if<RunEnd>(&answer)) {
            return *end;
        }
        files = std::get<RunFiles>(std::move(answer));
    }

    if (!quiet) {
        console.showLine("Gelesen wird von    " + files.sourceBase);
        console.showLine("Geschrieben wird in " + files.targetBase);
        console.newLine();
    }
    if (options.scoringGroup) {
        return convertFiles(console, files, Text(1, *options.scoringGroup), quiet).end;
    }
    // An empty answer leaves the letter to an EDI log's PBand.
    const Text answer = askScoringGroup(console);
    return convertFiles(console, files, scoringGroupFromAnswer(answer), quiet,
                        answer.empty() ? LetterSource::bandOrDefault : LetterSource::given)
        .end;
}

int convertBatch(Console& console, const std::vector<Text>& logs, const StartOptions& options)
{
    const ConvertLog convertOne = [&console, &options](const Text& log, const Text& dataFile,
                                                       char group) {
        const RunFiles files = filesFromCommandLine({log, dataFile});
        const RunEnd end = convertFiles(console, files, Text(1, group), options.quiet).end;
        // Past the names and the opening, the data file is this run's.
        const bool targetOpened = end != RunEnd::namesRefused && end != RunEnd::fileMessage;
        return LogConversion{exitStatusOf(end), targetOpened};
    };
    const int status = convertLogs(console, logs, options, convertOne);
    if (!options.quiet) {
        console.showText("Ende des Programms");
        console.newLine();
    }
    return status;
}

}  // namespace

int runProgram(Console& console, const Invocation& invocation)
{
    std::vector<Text> names;
    for (const auto& name : invocation.names) {
        names.push_back(nameToCp437(name));
    }
    if (invocation.mode == StartMode::batch) {
        return convertBatch(console, names, invocation.options);
    }
    const RunEnd end = converse(console, invocation.mode, names, invocation.options);
    if (!endsAtOnce(end) && !invocation.options.quiet) {
        finish(console);
    }
    return exitStatusOf(end);
}

}  // namespace meridox
