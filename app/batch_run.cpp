#include "app/batch_run.hpp"

#include <algorithm>
#include <optional>

#include "app/command_line.hpp"
#include "app/edi_naming.hpp"
#include "app/error_report.hpp"
#include "app/log_naming.hpp"
#include "common/failure.hpp"
#include "console/console.hpp"
#include "files/error_reason.hpp"
#include "files/file_identity.hpp"
#include "files/file_names.hpp"
#include "files/log_guard.hpp"
#include "process/exit_status.hpp"
#include "reader/band_group.hpp"

namespace meridox {

namespace {

class Batch {
public:
    Batch(Console& console, const StartOptions& options, const ConvertLog& convert)
        : console_(console), options_(options), convert_(convert)
    {
    }

    int convertOne(const Text& log);

private:
    int convertEdi(const Text& log, const EdiLogFacts& facts);
    int convertInto(const Text& log, const Text& dataFile, char group);

    int refuse(const Text& screenLine, const Text& name, const Text& reason)
    {
        if (!options_.quiet) {
            console_.showLine(screenLine);
            console_.newLine();
        }
        reportError(console_, name, reason);
        return exitStatus::fileMessage;
    }

    Console& console_;
    const StartOptions& options_;
    const ConvertLog& convert_;
    std::vector<FileIdentity> written_;
};

Text twoDigits(int number)
{
    char digits[3] = {static_cast<char>('0' + number / 10 % 10),
                      static_cast<char>('0' + number % 10), '\0'};
    return digits;
}

int Batch::convertOne(const Text& log)
{
    // An EDI log is known by its first lines, whatever its name.
    std::optional<EdiLogFacts> edi;
    try {
        edi = readEdiFacts(log);
    } catch (const Failure& failure) {
        // A column log that cannot be read is reported by its conversion.
        if (isEdiName(log)) {
            const Text reason =
                failure.error() != 0 ? errorReason(failure.error()) : Text("Name nicht verwendbar");
            return refuse(log + " nicht lesbar (" + reason + "), nicht konvertiert", log, reason);
        }
    }
    if (edi) {
        return convertEdi(log, *edi);
    }
    if (isEdiName(log)) {
        return refuse(log + " ist kein EDI-Log ([REG1TEST; fehlt), nicht konvertiert", log,
                      "kein EDI-Log ([REG1TEST; fehlt)");
    }
    const std::optional<LogNaming> naming = nameByRule(log);
    if (!naming) {
        return refuse(log + " folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert", log,
                      "Name nicht nach der Regel ddmmyyww.log");
    }
    const std::optional<char> group =
        options_.scoringGroup ? options_.scoringGroup : scoringGroupForDarcGroup(naming->darcGroup);
    if (!group) {
        const Text darcGroup = twoDigits(naming->darcGroup);
        return refuse(log + ": Wertungsgruppe " + darcGroup +
                          " ohne Zorvik-Buchstaben, nicht konvertiert (-g)",
                      log,
                      "Wertungsgruppe " + darcGroup + " ohne Zorvik-Buchstaben (-g gibt ihn an)");
    }
    return convertInto(log, naming->dataFile, *group);
}

int Batch::convertEdi(const Text& log, const EdiLogFacts& facts)
{
    if (!facts.firstDay) {
        return refuse(log + ": kein g\201ltiges TDate, nicht konvertiert", log,
                      "kein g\201ltiges TDate, Name der Zorvikdatei unbekannt");
    }
    const std::optional<char> group =
        options_.scoringGroup ? options_.scoringGroup
                              : (facts.band ? scoringGroupForBand(*facts.band) : std::nullopt);
    if (!group) {
        const Text band = facts.band ? "PBand " + *facts.band : Text("kein PBand");
        return refuse(log + ": " + band + " ohne Zorvik-Buchstaben, nicht konvertiert (-g)", log,
                      band + " ohne Zorvik-Buchstaben (-g gibt ihn an)");
    }
    return convertInto(log, ediDataFile(log, *facts.firstDay), *group);
}

int Batch::convertInto(const Text& log, const Text& dataFile, char group)
{
    if (const auto existing = existingFile(dataFile)) {
        if (std::find(written_.begin(), written_.end(), *existing) != written_.end()) {
            return refuse(
                dataFile + " in diesem Lauf schon geschrieben, " + log + " nicht konvertiert",
                dataFile, "in diesem Lauf schon geschrieben, nicht ersetzt");
        }
        if (!options_.force) {
            return refuse(
                dataFile + " gibt es schon, " + log + " nicht konvertiert (-f ersetzt es)",
                dataFile, "gibt es schon, nicht ersetzt (-f ersetzt es)");
        }
    }

    if (!options_.quiet) {
        console_.showLine(confirmationLine(log, dataFile));
    }
    const LogConversion result = convert_(log, dataFile, group);
    if (result.targetOpened) {
        if (const auto made = existingFile(dataFile)) {
            written_.push_back(*made);
        }
    }
    if (!options_.quiet) {
        console_.newLine();
    }
    return result.exitStatus;
}

}  // namespace

int convertLogs(Console& console, const std::vector<Text>& logs, const StartOptions& options,
                const ConvertLog& convert)
{
    // Thousands of logs in one directory: each name looked up in it once.
    const CaseLookupMemo memo;
    Batch batch(console, options, convert);
    int status = exitStatus::normal;
    for (const Text& log : logs) {
        const int logStatus = batch.convertOne(log);
        if (status == exitStatus::normal) {
            status = logStatus;
        }
    }
    return status;
}

}  // namespace meridox
