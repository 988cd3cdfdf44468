#include "cli/command_line.hpp"

namespace meridox {

RunFiles filesFromCommandLine(const std::vector<Text>& names)
{
    RunFiles files;
    if (names.empty()) {
        return files;
    }
    files.sourceName = names.front();
    for (auto it = names.begin() + 1; it != names.end(); ++it) {
        if (it != names.begin() + 1) {
            files.targetName += ' ';
        }
        files.targetName += *it;
    }
    files.shownSource = files.sourceName;
    files.shownTarget = files.targetName;
    // A shell expands *.log into many names; quoted blanks stay in one.
    files.extraNames = names.size() > 2;
    files.targetMissing = names.size() < 2;
    if (files.extraNames) {
        files.thirdName = names[2];
    }
    return files;
}

Text confirmationLine(const Text& sourceName, const Text& targetName)
{
    return sourceName + " wird in " + targetName + " konvertiert!";
}

}  // namespace meridox
