#pragma once

#include "app/error_trap.hpp"
#include "app/run_files.hpp"
#include "convert/edi_conversion.hpp"
#include "text/text.hpp"

namespace meridox {

class Console;

// The most items one run reads from a source log.
inline constexpr long maxItems = 200000;

struct ConversionResult {
    long recordsWritten = 0;
    long messagesShown = 0;  // "Fehler: " lines
    RunEnd end = RunEnd::normal;
};

// Checks the names, opens source and target, converts, closes both; the
// summary line ends every conversion that got to its read loop's end. quiet:
// only the "Fehler: " lines (with the contact line each belongs to) and the
// summary on the screen. An EDI log may take its letter from its PBand
// (letterSource).
[[nodiscard]] ConversionResult convertFiles(Console& console, const RunFiles& files,
                                            const Text& scoringGroupLetter, bool quiet = false,
                                            LetterSource letterSource = LetterSource::given);

}  // namespace meridox
