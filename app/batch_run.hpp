#pragma once

#include <functional>
#include <vector>

#include "cli/invocation.hpp"
#include "common/scoring_group.hpp"
#include "endings/run_ending.hpp"
#include "text/text.hpp"

namespace meridox {

class CaseLookup;
class Console;

// How the conversion of one log of many ended.
struct LogConversion {
    RunEnd end = RunEnd::normal;
    bool targetWritten = false;  // the data file holds what this run wrote
};

// Converts one log into its data file with the scoring group letter, showing
// what the conversion shows, its summary included; its names are looked up
// through the batch's names.
using ConvertLog = std::function<LogConversion(const Text& log, const Text& dataFile,
                                               ScoringGroup group, CaseLookup& names)>;

// Every log into the data file that the naming rule gives, one after the
// other: a log outside the rule, one whose DARC group has no letter (and no
// -g), and one whose data file exists (without -f) or was written earlier in
// this run, is refused with a line on the screen and on standard error, and
// the others are still converted. Returns RunEnd::normal when every log was
// converted whole, else the ending of the first that was not.
[[nodiscard]] RunEnd convertLogs(Console& console, const std::vector<Text>& logs,
                                 const StartOptions& options, const ConvertLog& convert);

}  // namespace meridox
