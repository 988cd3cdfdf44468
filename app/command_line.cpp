/*
 * Splits the names of a command line into source and target, and words the line that announces the
 * conversion.
 */
#include "app/command_line.hpp"

namespace meridox {

CommandLine namesFromCommandLine(const std::vector<Text>& names)
{
    CommandLine result;
    // Without this return, front() and begin() + 1 below would be undefined on an empty list.
    if (names.empty()) {
        return result;
    }
    result.sourceName = names.front();
    // The names a.log, b and c give the target "b c", with c as the third name.
    for (auto it = names.begin() + 1; it != names.end(); ++it) {
        if (it != names.begin() + 1) {
            result.targetName += ' ';
        }
        result.targetName += *it;
    }
    // A shell expands *.log into many names; quoted blanks stay in one.
    result.extraNames = names.size() > 2;
    if (result.extraNames) {
        result.thirdName = names[2];
    }
    return result;
}

Text confirmationLine(const Text& sourceName, const Text& targetName)
{
    return sourceName + " wird in " + targetName + " konvertiert!";
}

}  // namespace meridox
