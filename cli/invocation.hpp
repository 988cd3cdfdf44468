#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/scoring_group.hpp"

namespace meridox {

// How the program was started, read from its arguments by getopt_long.
enum class StartMode {
    dialogue,   // no names: directory, source, target
    helpOnly,   // exactly -h, -? or -H: the help screen alone
    twoNames,   // names not all logs: the first is the source, the second the target
    batch,      // every name ends in .log: each gives its data file by the naming rule
    help,       // --help
    version,    // --version
    usageError  // refused before anything is opened
};

struct StartOptions {
    // -g: the scoring group; no help screen, no prompt.
    std::optional<ScoringGroup> scoringGroup;
    // -g auto: the group that the log names itself; no help screen, no prompt.
    bool groupFromLog = false;
    bool force = false;   // -f: an existing derived data file may be replaced
    bool quiet = false;   // -q: only the "Fehler: " lines and the summary
    bool report = false;  // -r: the contest robot's view after each summary
    bool map = false;     // --map: the map beside each data file
};

struct Invocation {
    StartMode mode = StartMode::dialogue;
    StartOptions options;
    // Exactly as given (UTF-8 as the system hands them): no blank stripped,
    // an empty argument is a name too.
    std::vector<std::string> names;
    // For usageError: the one line for standard error, without its line end.
    std::string usageMessage;
};

// "-" as the target: the data file goes to standard output, the screen's
// lines to standard error.
[[nodiscard]] bool writesToStandardOutput(const Invocation& invocation) noexcept;

// Options in any GNU form (-qf, -gC, --group=C, --gr C), also between the
// names; "--" ends them, so that a name may begin with "-". An unknown
// option, a missing or bad group letter, a value given to an option that
// takes none, or "-" as the source without -g (the keys cannot come from the
// same stream) is a usageError, and so is --map with "-" as the target.
// --help and --version win over the names and the other options.
[[nodiscard]] Invocation parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace meridox
