#include "endings/summary_line.hpp"

#include <string>

namespace meridox {

Text summaryLine(long recordsWritten, long messagesShown)
{
    // \x84 is a-umlaut in code page 437.
    return std::to_string(recordsWritten) +
           (recordsWritten == 1 ? " Datensatz" : " Datens\x84tze") + " geschrieben, " +
           std::to_string(messagesShown) +
           (messagesShown == 1 ? " Fehlermeldung" : " Fehlermeldungen");
}

Text logSummaryLine(const Text& log, const Text& dataFile, bool quiet, const Text& summary)
{
    return quiet ? log + " -> " + dataFile + ": " + summary : log + ": " + summary;
}

}  // namespace meridox
