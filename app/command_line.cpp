#include "app/command_line.hpp"

#include <algorithm>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

using Arguments = std::vector<Text>;

// The shell has split the line already; joined by blanks it is the command
// tail again, and quoted blanks stay inside their names.
Text joinWithBlanks(Arguments::const_iterator first, Arguments::const_iterator last)
{
    Text joined;
    for (auto it = first; it != last; ++it) {
        if (it != first) {
            joined += ' ';
        }
        joined += *it;
    }
    return joined;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<Text>& arguments)
{
    CommandLine result;
    const Text commandTail = stripLeadingBlanks(joinWithBlanks(arguments.begin(), arguments.end()));
    if (commandTail.empty()) {
        return result;
    }
    if (commandTail == "-h" || commandTail == "-?" || commandTail == "-H") {
        result.runMode = RunMode::helpOnly;
        return result;
    }
    // Arguments before the first non-blank one hold blanks only.
    const auto first = std::find_if(arguments.begin(), arguments.end(),
                                    [](const Text& a) { return !stripLeadingBlanks(a).empty(); });
    result.runMode = RunMode::commandLine;
    result.sourceName = stripLeadingBlanks(*first);
    result.targetName = stripLeadingBlanks(joinWithBlanks(first + 1, arguments.end()));
    // A shell expands *.log into many names; quoted blanks stay in one.
    result.extraNames = arguments.end() - first > 2;
    return result;
}

InfoSwitch infoSwitch(const std::vector<Text>& arguments)
{
    if (arguments.size() != 1) {
        return InfoSwitch::none;
    }
    if (arguments.front() == "--help") {
        return InfoSwitch::help;
    }
    if (arguments.front() == "--version") {
        return InfoSwitch::version;
    }
    return InfoSwitch::none;
}

Text confirmationLine(const Text& sourceName, const Text& targetName)
{
    return sourceName + " wird in " + targetName + " konvertiert!";
}

}  // namespace meridox
