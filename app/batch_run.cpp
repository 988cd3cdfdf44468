#include "app/batch_run.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/command_line.hpp"
#include "common/failure.hpp"
#include "console/console.hpp"
#include "convert/log_formats.hpp"
#include "convert/log_naming.hpp"
#include "endings/error_trap.hpp"
#include "files/case_lookup.hpp"
#include "files/file_identity.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"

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
    RunEnd convertInto(const Text& log, const Text& dayFile, ScoringGroup group);
    std::optional<ScoringGroup> groupHeld(const Text& dataFile);

    RunEnd refuse(const Ending& end, const Text& log, const Text& dataFile)
    {
        return tellRefusedLog(console_, end, filesFromCommandLine({log, dataFile}), options_.quiet);
    }

    Console& console_;
    const StartOptions& options_;
    const ConvertLog& convert_;
    // The data files written in this run, each with its group.
    std::vector<std::pair<FileIdentity, ScoringGroup>> written_;
    // Thousands of logs in one directory: each name looked up in it once.
    CaseLookup names_;
};

// What a look into a log found before it is named: its start, or why it was
// not looked at.
struct LogLook {
    bool lookedAt = false;
    std::string_view start;
    int error = 0;             // errno: it could not be opened, or is a directory
    bool nameRefused = false;  // a name that the system cannot take whole
};

// Only a regular file is looked into: a pipe read here would be read no more
// by the conversion, and one opened and closed again could leave its writer
// without a reader.
LogLook lookInto(const Text& log, SourceFile& source, CaseLookup& names)
{
    struct stat status {};
    if (::stat(names.resolve(systemPath(log)).c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return {false, {}, S_ISDIR(status.st_mode) ? EISDIR : 0, false};
    }
    try {
        source.open(log, &names);
    } catch (const Failure& failure) {
        return {false, {}, failure.error(), failure.error() == 0};
    }
    if (!source.isRegularFile()) {
        return {true, {}, 0, false};
    }
    const std::string_view start = source.lookAhead(formatLookLines, formatDecided);
    // What a failed read leaves cannot tell the log's form.
    if (source.lookError() != 0) {
        return {false, {}, source.lookError(), false};
    }
    return {true, start, 0, false};
}

RunEnd Batch::convertOne(const Text& log)
{
    // A log is named as its format names it, known by its first lines.
    SourceFile source;
    const LogLook look = lookInto(log, source, names_);
    const DataFileNaming naming =
        look.lookedAt
            ? nameDataFile(log, look.start, source, options_.scoringGroup)
            : nameByLogName(log, options_.scoringGroup, NamingRefusal::unreadable, look.error);
    switch (naming.refusal) {
        case NamingRefusal::none: break;
        // Its first lines were not looked at, so nothing is said of them.
        case NamingRefusal::unreadable:
            if (look.nameRefused) {
                return refuse({RunEnd::logUnreadable, 0, LookFailure::badName}, log, {});
            }
            if (naming.error != 0) {
                return refuse({RunEnd::logUnreadable, naming.error}, log, {});
            }
            return refuse({RunEnd::logUnreadable, 0, LookFailure::notRegularFile}, log, {});
        // A log all the same, only saved in a form that is not read: said so,
        // with the way to the form that is.
        case NamingRefusal::utf16:
            return refuse({RunEnd::utf16, 0, Utf16Form{naming.utf16Form}}, log, {});
        case NamingRefusal::outsideRule: return refuse(RunEnd::logOutsideRule, log, {});
        case NamingRefusal::groupWithoutLetter:
            if (naming.darcGroup) {
                return refuse({RunEnd::groupWithoutLetter, 0, DarcGroup{*naming.darcGroup}}, log,
                              {});
            }
            return refuse({RunEnd::groupWithoutLetter, 0, LogBand{naming.band}}, log, {});
        case NamingRefusal::notInNamedForm: return refuse(RunEnd::notInNamedForm, log, {});
        case NamingRefusal::unreadForm:
            return refuse({RunEnd::unreadForm, 0, naming.unreadForm}, log, {});
        case NamingRefusal::noDate: return refuse(RunEnd::withoutNamingDate, log, {});
    }
    // The conversion reads it anew, once for each data file.
    source.close();
    RunEnd end = convertInto(log, naming.dataFile, naming.group);
    for (const DataFileOfGroup& more : naming.moreFiles) {
        end = prevailing(end, convertInto(log, more.dataFile, more.group), Within::batch);
    }
    return end;
}

// The group that a data file holds: written earlier in this run, or named
// by its header line.
std::optional<ScoringGroup> Batch::groupHeld(const Text& dataFile)
{
    const auto existing = existingFile(dataFile, &names_);
    if (!existing) {
        return std::nullopt;
    }
    const auto earlier =
        std::find_if(written_.begin(), written_.end(),
                     [&existing](const auto& file) { return file.first == *existing; });
    if (earlier != written_.end()) {
        return earlier->second;
    }
    return groupOfDataFileLine(firstLineOfFile(dataFile, &names_));
}

RunEnd Batch::convertInto(const Text& log, const Text& dayFile, ScoringGroup group)
{
    const Text dataFile = dataFileOfGroup(dayFile, group, groupHeld(dayFile));
    if (const auto existing = existingFile(dataFile, &names_)) {
        const auto earlier =
            std::find_if(written_.begin(), written_.end(),
                         [&existing](const auto& file) { return file.first == *existing; });
        if (earlier != written_.end()) {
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
            written_.emplace_back(*made, group);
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
