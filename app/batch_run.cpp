#include "app/batch_run.hpp"

#include <algorithm>
#include <optional>

#include "app/error_trap.hpp"
#include "app/log_naming.hpp"
#include "console/console.hpp"
#include "files/file_identity.hpp"
#include "files/file_names.hpp"

namespace meridox {

namespace {

class Batch {
public:
    Batch(Console& console, const StartOptions& options, const ConvertLog& convert)
        : console_(console), options_(options), convert_(convert)
    {
    }

    RunEnd convertOne(const Text& log);

private:
    RunEnd refuse(RunEnd end, const Text& log, const Text& dataFile, std::string_view detail = {})
    {
        const RunFiles files{log, dataFile, log, dataFile, false, {}, false};
        (void)tellEnding(console_, end, files, options_.quiet, 0, detail);
        return end;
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

RunEnd Batch::convertOne(const Text& log)
{
    const std::optional<LogNaming> naming = nameByRule(log);
    if (!naming) {
        return refuse(RunEnd::logOutsideRule, log, {});
    }
    const std::optional<char> group =
        options_.scoringGroup ? options_.scoringGroup : scoringGroupForDarcGroup(naming->darcGroup);
    if (!group) {
        return refuse(RunEnd::groupWithoutLetter, log, {}, twoDigits(naming->darcGroup));
    }
    const Text& dataFile = naming->dataFile;
    if (const auto existing = existingFile(dataFile)) {
        if (std::find(written_.begin(), written_.end(), *existing) != written_.end()) {
            return refuse(RunEnd::dataFileWritten, log, dataFile);
        }
        // -f cannot replace a directory.
        if (isDirectory(dataFile)) {
            return refuse(RunEnd::dataFileIsDirectory, log, dataFile);
        }
        if (!options_.force) {
            return refuse(RunEnd::dataFileExists, log, dataFile);
        }
    }

    if (!options_.quiet) {
        console_.showLine(log + " wird in " + dataFile + " konvertiert!");
    }
    const LogConversion result = convert_(log, dataFile, *group);
    if (result.targetWritten) {
        if (const auto made = existingFile(dataFile)) {
            written_.push_back(*made);
        }
    }
    if (!options_.quiet) {
        console_.newLine();
    }
    return result.end;
}

}  // namespace

RunEnd convertLogs(Console& console, const std::vector<Text>& logs, const StartOptions& options,
                   const ConvertLog& convert)
{
    Batch batch(console, options, convert);
    RunEnd first = RunEnd::normal;
    for (const Text& log : logs) {
        const RunEnd end = batch.convertOne(log);
        if (first == RunEnd::normal) {
            first = end;
        }
    }
    return first;
}

}  // namespace meridox
