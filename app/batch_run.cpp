#include "app/batch_run.hpp"

#include <algorithm>
#include <optional>

#include "app/command_line.hpp"
#include "app/error_report.hpp"
#include "app/log_naming.hpp"
#include "console/console.hpp"
#include "files/file_identity.hpp"
#include "process/exit_status.hpp"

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
    const Text& dataFile = naming->dataFile;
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
    const LogConversion result = convert_(log, dataFile, *group);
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
