#include "app/command_line.hpp"

#include "text/text_operations.hpp"

namespace meridox {

namespace {

using Arguments = std::vector<Text>;

// The names after the first, joined by blanks, as the name check shows them.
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
    if (arguments.empty()) {
        return result;
    }
    if (arguments.size() == 1 &&
        (arguments.front() == "-h" || arguments.front() == "-?" || arguments.front() == "-H")) {
        result.runMode = RunMode::helpOnly;
        return result;
    }
    // Each argument is a name as the shell handed it over, blanks and all;
    // an empty one is a name too, which the name check refuses.
    result.runMode = RunMode::commandLine;
    result.sourceName = arguments.front();
    result.targetName = joinWithBlanks(arguments.begin() + 1, arguments.end());
    // A shell expands *.log into many names; quoted blanks stay in one.
    result.extraNames = arguments.size() > 2;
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
