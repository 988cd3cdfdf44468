#include "app/program.hpp"

#include <utility>
#include <variant>

#include "app/batch_run.hpp"
#include "app/conversion_run.hpp"
#include "cli/command_line.hpp"
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/help_screen.hpp"
#include "endings/program_end.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

// The help screen and its key wait, unless -g asked for a run without
// questions; false after Esc.
bool helpScreenPassed(Console& console, const StartOptions& options)
{
    if (options.scoringGroup || options.groupFromLog) {
        return true;
    }
    showHelpScreen(console);
    if (!waitForEnterOrEsc(console)) {
        return false;
    }
    console.clearScreen();
    return true;
}

ConversionStyle styleOf(const StartOptions& options, bool namedSummary)
{
    return {options.quiet, namedSummary, options.report, options.map};
}

// One source into one target: past the help screen, the names from the
// command line or asked for, the scoring group given or asked for.
RunEnd runOneConversion(Console& console, StartMode mode, const std::vector<Text>& names,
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
        console.showLine("Gelesen wird von    " + files.shownSource);
        console.showLine("Geschrieben wird in " + files.shownTarget);
        console.newLine();
    }
    const GivenStation* const station = options.station ? &*options.station : nullptr;
    if (options.scoringGroup) {
        return convertFiles(console, files, *options.scoringGroup, styleOf(options, false),
                            LetterSource::given, nullptr, station)
            .end;
    }
    if (options.groupFromLog) {
        return convertFiles(console, files, ScoringGroup::fallback(), styleOf(options, false),
                            LetterSource::ownGroup, nullptr, station)
            .end;
    }
    // An empty answer leaves the group to the log, where it names one.
    const Text answer = askScoringGroup(console);
    return convertFiles(console, files, scoringGroupFromAnswer(answer), styleOf(options, false),
                        answer.empty() ? LetterSource::bandOrDefault : LetterSource::given, nullptr,
                        station)
        .end;
}

RunEnd convertBatch(Console& console, const std::vector<Text>& logs, const StartOptions& options)
{
    const ConvertLog convertOne = [&console, &options](const Text& log, const Text& dataFile,
                                                       ScoringGroup group, CaseLookup& names) {
        const ConversionResult result = convertFiles(
            console, filesFromCommandLine({log, dataFile}), group, styleOf(options, true),
            LetterSource::given, &names, options.station ? &*options.station : nullptr);
        return LogConversion{result.end, result.targetWritten};
    };
    const RunEnd end = convertLogs(console, logs, options, convertOne);
    closeProgram(console, end, options.quiet, Within::batch);
    return end;
}

}  // namespace

RunEnd runProgram(Console& console, const Invocation& invocation)
{
    std::vector<Text> names;
    for (const auto& name : invocation.names) {
        names.push_back(nameToCp437(name));
    }
    if (invocation.mode == StartMode::batch) {
        return convertBatch(console, names, invocation.options);
    }
    const RunEnd end = runOneConversion(console, invocation.mode, names, invocation.options);
    closeProgram(console, end, invocation.options.quiet, Within::oneRun);
    return end;
}

}  // namespace meridox
