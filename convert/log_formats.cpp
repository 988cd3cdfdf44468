#include "convert/log_formats.hpp"

#include "convert/adif_log.hpp"
#include "convert/column_log.hpp"
#include "convert/edi_log.hpp"
#include "convert/unread_log.hpp"
#include "reader/adif_marks.hpp"

namespace meridox {

bool formatDecided(std::string_view start) noexcept
{
    return EdiLog::isItsForm(start) || adifMarksDecided(start);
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
    if (const std::optional<UnreadForm> form = UnreadLog::formOf(start)) {
        return std::make_unique<UnreadLog>(*form);
    }
    if (AdifLog::isItsForm(start)) {
        return std::make_unique<AdifLog>(group, letters);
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
