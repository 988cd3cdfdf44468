#include "app/batch_run.hpp"

#include <algorithm>
#include <optional>

#include "app/edi_naming.hpp"
#include "cli/command_line.hpp"
#include "common/failure.hpp"
#include "console/console.hpp"
#include "convert/log_naming.hpp"
#include "endings/error_trap.hpp"
#include "files/case_lookup.hpp"
#include "files/file_identity.hpp"
#include "files/file_names.hpp"
#include "files/log_guard.hpp"
#include "reader/band_group.hpp"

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
    RunEnd convertEdi(const Text& log, const EdiLogFacts& facts);
    RunEnd convertInto(const Text& log, const Text& dataFile, char group);

    RunEnd refuse(const Ending& end, const Text& log, const Text& dataFile)
    {
        return tellRefusedLog(console_, end, filesFromCommandLine({log, dataFile}), options_.quiet);
    }

    Console& console_;
    const StartOptions& options_;
    const ConvertLog& convert_;
    std::vector<FileIdentity> written_;
    // Thousands of logs in one directory: each name looked up in it once.
    CaseLookup names_;
};

RunEnd Batch::convertOne(const Text& log)
{
    // An EDI log is known by its first lines, whatever its name.
    EdiLook look;
    bool nameRefused = false;
    try {
        look = readEdiFacts(log, &names_);
    } catch (const Failure& failure) {
        look.readError = failure.error();
        nameRefused = look.readError == 0;
    }
    if (look.facts) {
        return convertEdi(log, *look.facts);
    }
    // A .log that cannot be looked into is told of by its conversion; a .edi
    // one has no other way than EDI, so it is told of here.
    if (isEdiName(log)) {
        if (nameRefused) {
            return refuse({RunEnd::ediUnreadable, 0, LookFailure::badName}, log, {});
        }
        if (look.readError != 0) {
            return refuse({RunEnd::ediUnreadable, look.readError}, log, {});
        }
        // Its first lines were not looked at, so nothing is said of them.
        if (look.notLookedInto) {
            return refuse({RunEnd::ediUnreadable, 0, LookFailure::notRegularFile}, log, {});
        }
        if (!look.utf16Name.empty()) {
            // A log all the same, only saved in a form that is not read: said
            // so, with the way to the form that is.
            return refuse({RunEnd::utf16, 0, Utf16Form{look.utf16Name}}, log, {});
        }
        return refuse(RunEnd::notEdiLog, log, {});
    }
    const std::optional<LogNaming> naming = nameByRule(log);
    if (!naming) {
        return refuse(RunEnd::logOutsideRule, log, {});
    }
    const std::optional<char> group =
        options_.scoringGroup ? options_.scoringGroup : scoringGroupForDarcGroup(naming->darcGroup);
    if (!group) {
        return refuse({RunEnd::groupWithoutLetter, 0, DarcGroup{naming->darcGroup}}, log, {});
    }
    return convertInto(log, naming->dataFile, *group);
}

RunEnd Batch::convertEdi(const Text& log, const EdiLogFacts& facts)
{
    if (!facts.firstDay) {
        return refuse(RunEnd::ediWithoutDate, log, {});
    }
    const std::optional<char> group =
        options_.scoringGroup ? options_.scoringGroup
                              : (facts.band ? scoringGroupForBand(*facts.band) : std::nullopt);
    if (!group) {
        return refuse({RunEnd::groupWithoutLetter, 0, EdiBand{facts.band}}, log, {});
    }
    return convertInto(log, ediDataFile(log, *facts.firstDay), *group);
}

RunEnd Batch::convertInto(const Text& log, const Text& dataFile, char group)
{
    if (const auto existing = existingFile(dataFile, &names_)) {
        if (std::find(written_.begin(), written_.end(), *existing) != written_.end()) {
            return refuse(RunEnd::dataFileWritten, log, dataFile);
        }
        // -f cannot replace a directory.
        if (isDirectory(dataFile, &names_)) {
            return refuse(RunEnd::dataFileIsDirectory, log, dataFile);
        }
        if (!options_.force) {
            return refuse(RunEnd::dataFileExists, log, dataFile);
        }
    }

    if (!options_.quiet) {
        console_.showLine(confirmationLine(log, dataFile));
    }
    const LogConversion result = convert_(log, dataFile, group, names_);
    if (result.targetWritten) {
        if (const auto made = existingFile(dataFile, &names_)) {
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
    RunEnd end = RunEnd::normal;
    for (const Text& log : logs) {
        end = prevailing(end, batch.convertOne(log), Within::batch);
    }
    return end;
}

}  // namespace meridox
