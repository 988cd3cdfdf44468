#pragma once

#include "text/text.hpp"

namespace meridox {

// The last line of a conversion: "N Datensätze geschrieben, M Fehlermeldungen",
// in the singular for one, code page 437.
[[nodiscard]] Text summaryLine(long recordsWritten, long messagesShown);

// The summary of one log of many, after its name; under -q, with no line
// before it that names the data file, it names that too.
[[nodiscard]] Text logSummaryLine(const Text& log, const Text& dataFile, bool quiet,
                                  const Text& summary);

}  // namespace meridox
