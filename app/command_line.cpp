#include "app/command_line.hpp"

#include <algorithm>

#include "common/text_operations.hpp"

namespace meridox {

CommandLine parseCommandLine(const std::vector<Text>& arguments)
{
    CommandLine result;
    Text tail;
    for (const auto& argument : arguments) {
        if (!tail.empty()) {
            tail += ' ';
        }
        tail += argument;
    }
    if (stripLeadingBlanks(tail).empty()) {
        return result;
    }
    if (arguments.size() == 1 && (sameText(arguments[0], "-h") || sameText(arguments[0], "-?") ||
                                  sameText(arguments[0], "-H"))) {
        result.runMode = RunMode::helpOnly;
        return result;
    }
    // Arguments before the first non-blank one are blanks only; the shell
    // already did the splitting, so each argument keeps its own blanks.
    const auto first = std::find_if(arguments.begin(), arguments.end(),
                                    [](const Text& a) { return !stripLeadingBlanks(a).empty(); });
    result.runMode = RunMode::commandLine;
    result.sourceName = stripLeadingBlanks(*first);
    Text target;
    for (auto it = first + 1; it != arguments.end(); ++it) {
        if (!target.empty()) {
            target += ' ';
        }
        target += *it;
    }
    result.targetName = stripLeadingBlanks(target);
    return result;
}

Text confirmationLine(const Text& sourceName, const Text& targetName)
{
    return sourceName + " wird in " + targetName + " konvertiert!";
}

}  // namespace meridox
