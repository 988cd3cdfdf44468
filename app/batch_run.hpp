#pragma once

#include <functional>
#include <vector>

#include "app/invocation.hpp"
#include "text/text.hpp"

namespace meridox {

class Console;

// How the conversion of one log of many ended.
struct LogConversion {
    int exitStatus = 0;         // exitStatus::normal: converted whole
    bool targetOpened = false;  // the data file was opened, so it is this run's now
};

// Converts one log into its data file with the scoring group letter, showing
// what the conversion shows, its summary included.
using ConvertLog =
    std::function<LogConversion(const Text& log, const Text& dataFile, char scoringGroup)>;

// Every log into the data file that the naming rule gives, one after the
// other: a log outside the rule, one whose DARC group has no letter (and no
// -g), and one whose data file exists (without -f) or was written earlier in
// this run, is refused with a line on the screen and on standard error, and
// the others are still converted. Returns exitStatus::normal when every log
// was converted whole, else the status of the first that was not
// (exitStatus::fileMessage for a refusal).
[[nodiscard]] int convertLogs(Console& console, const std::vector<Text>& logs,
                              const StartOptions& options, const ConvertLog& convert);

}  // namespace meridox
