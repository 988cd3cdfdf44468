#include "app/edi_naming.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "files/case_lookup.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "reader/edi_lines.hpp"

namespace meridox {

EdiLook readEdiFacts(const Text& log, CaseLookup* names)
{
    // A pipe read here would be read no more by the conversion, and one
    // opened and closed again could leave its writer without a reader.
    struct stat status {};
    CaseLookup once;
    const std::string path = (names != nullptr ? *names : once).resolve(systemPath(log));
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return {std::nullopt, S_ISDIR(status.st_mode) ? EISDIR : 0, {}, true};
    }
    SourceFile source;
    source.open(log, names);
    if (::fstat(source.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    if (!startsEdiLog(source.lookAhead(ediIdentifierLines, startsEdiLog))) {
        return {std::nullopt, 0, Text(source.utf16Name()), false};
    }
    EdiHeaderReader reader;
    for (;;) {
        const ReadResult read = source.readLine();
        if (read.kind == ReadResult::Kind::readError) {
            return {std::nullopt, read.error, {}, false};
        }
        if (read.kind == ReadResult::Kind::endOfSource) {
            break;
        }
        if (read.kind != ReadResult::Kind::item) {
            continue;
        }
        if (reader.endsHeader(read.item)) {
            break;
        }
    }
    return {EdiLogFacts{reader.header().firstDay, reader.header().band}, 0, {}, false};
}

Text ediDataFile(const Text& log, const ContestDay& firstDay)
{
    const std::size_t slash = log.find_last_of("/\\");
    return log.substr(0, slash == Text::npos ? 0 : slash + 1) + "ZV" + yymmdd(firstDay) + ".DAT";
}

}  // namespace meridox
