#include "convert/log_formats.hpp"

#include "convert/column_log.hpp"
#include "convert/edi_log.hpp"

namespace meridox {

bool formatDecided(std::string_view start) noexcept
{
    return EdiLog::isItsForm(start);
}

bool groupDecided(std::string_view start) noexcept
{
    try {
        return EdiLog::isItsForm(start) && EdiLog::headerInLook(start);
    } catch (...) {
        // Out of memory for a header line: the look reads on.
        return false;
    }
}

OwnGroup groupOfLog(const Text& log, std::string_view start)
{
    return formatOfStart(start, ScoringGroup::fallback())->ownGroup(log, start);
}

std::unique_ptr<LogFormat> formatOfStart(std::string_view start, ScoringGroup group,
                                         LetterSource letters)
{
    if (EdiLog::isItsForm(start)) {
        return std::make_unique<EdiLog>(group, letters);
    }
    return std::make_unique<ColumnLog>(group);
}

DataFileNaming nameDataFile(const Text& log, std::string_view start, SourceFile& source,
                            std::optional<ScoringGroup> given)
{
    return formatOfStart(start, given.value_or(ScoringGroup::fallback()))
        ->nameDataFile(log, source, given);
}

}  // namespace meridox
