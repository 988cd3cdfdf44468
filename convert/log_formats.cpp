#include "convert/log_formats.hpp"

#include "convert/column_log.hpp"
#include "convert/edi_log.hpp"

namespace meridox {

bool formatDecided(std::string_view start) noexcept
{
    return EdiLog::isItsForm(start);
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
