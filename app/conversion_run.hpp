#pragma once

#include "common/scoring_group.hpp"
#include "convert/item_limit.hpp"
#include "convert/log_format.hpp"
#include "endings/run_ending.hpp"
#include "endings/run_files.hpp"
#include "text/text.hpp"

namespace meridox {

class CaseLookup;
class Console;

struct ConversionResult {
    long recordsWritten = 0;
    long messagesShown = 0;  // "Fehler: " lines
    RunEnd end = RunEnd::normal;
    // The target holds what this run wrote: its header was written.
    bool targetWritten = false;
};

// How a conversion shows itself. quiet: only the "Fehler: " lines (with the
// contact line each belongs to) and the summary on the screen; namedSummary:
// the summary begins with the source's name, to tell the logs of a batch apart;
// report: the contest robot's view of the log after the summary, also under
// quiet; map: its map beside the data file, the data file's name ending in .svg.
struct ConversionStyle {
    bool quiet = false;
    bool namedSummary = false;
    bool report = false;
    bool map = false;
};

// Checks the names, opens source and target, converts, closes both; the
// summary line ends every conversion that started reading, however it ended.
// The log may name its own group (letterSource). The names are looked up
// through names (a batch's) when given.
[[nodiscard]] ConversionResult convertFiles(Console& console, const RunFiles& files,
                                            ScoringGroup group, ConversionStyle style = {},
                                            LetterSource letterSource = LetterSource::given,
                                            CaseLookup* names = nullptr,
                                            const GivenStation* station = nullptr);

}  // namespace meridox
