#pragma once

#include <string_view>

#include "geo/distance_bearing.hpp"
#include "text/text.hpp"

namespace meridox {

// 0: dialogue, 1: names from the command line, 2: help screen only.
enum class RunMode { dialogue = 0, commandLine = 1, helpOnly = 2 };

// Exit statuses of the program.
namespace exitStatus {
inline constexpr int normal = 0;
inline constexpr int fileMessage = 1;       // a file could not be found, opened or named
inline constexpr int writeFailure = 2;      // the target file could not be written
inline constexpr int sourceIncomplete = 4;  // the source was not read to its end
inline constexpr int noHeader = 5;          // the source held no header item
}  // namespace exitStatus

// What one run knows, from the command line to the end of the conversion.
struct RunState {
    RunMode runMode = RunMode::dialogue;
    Text dirPrefix;
    Text sourceBase;
    Text targetBase;
    Text sourceName;
    Text targetName;
    // More than two names on the command line: the name check refuses them.
    bool extraNames = false;
    Text scoringGroupLetter;
    bool headerPhase = false;
    long passCounter = 0;
    // The item of the pass, valid until the next read.
    std::string_view lineText;
    bool endOfInput = false;
    bool sourceIncomplete = false;
    Text ownCall;
    Text ownLocator;
    DistanceState distance;
};

// Ends the program at once; the files are closed as the stack unwinds.
class ProgramEnd {
public:
    explicit ProgramEnd(int status) : status_(status) {}
    [[nodiscard]] int status() const noexcept { return status_; }

private:
    int status_;
};

}  // namespace meridox
