#include "convert/log_naming.hpp"

#include <string_view>

#include "files/log_guard.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

std::optional<LogNaming> nameByRule(const Text& logName)
{
    const std::size_t slash = logName.find_last_of("/\\");
    const std::size_t baseStart = slash == Text::npos ? 0 : slash + 1;
    const std::string_view base = std::string_view(logName).substr(baseStart);
    constexpr std::size_t digitCount = 8;
    if (base.size() != digitCount + 4 || !isLogName(Text(base))) {
        return std::nullopt;
    }
    const std::string_view digits = base.substr(0, digitCount);
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    const int day = valueOfDigits(digits.substr(0, 2));
    const int month = valueOfDigits(digits.substr(2, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12) {
        return std::nullopt;
    }
    LogNaming naming;
    naming.dataFile = logName.substr(0, baseStart);
    naming.dataFile += "ZV";
    naming.dataFile += digits.substr(4, 2);  // yy
    naming.dataFile += digits.substr(2, 2);  // mm
    naming.dataFile += digits.substr(0, 2);  // dd
    naming.dataFile += ".DAT";
    naming.darcGroup = valueOfDigits(digits.substr(6, 2));
    return naming;
}

namespace {

// The log's own directory, "/" and "\" both ending one.
Text directoryOf(const Text& log)
{
    const std::size_t slash = log.find_last_of("/\\");
    return log.substr(0, slash == Text::npos ? 0 : slash + 1);
}

DataFileNaming refused(NamingRefusal refusal, int error = 0)
{
    DataFileNaming naming;
    naming.refusal = refusal;
    naming.error = error;
    return naming;
}

}  // namespace

DataFileNaming nameByLogName(const Text& log, std::optional<ScoringGroup> given,
                             NamingRefusal ifNamedForm, int error, const Text& utf16Form)
{
    if (isEdiName(log)) {
        DataFileNaming naming = refused(ifNamedForm, error);
        naming.utf16Form = utf16Form;
        return naming;
    }
    const std::optional<LogNaming> byRule = nameByRule(log);
    if (!byRule) {
        return refused(NamingRefusal::outsideRule);
    }
    const std::optional<ScoringGroup> group =
        given ? given : ScoringGroup::ofDarcGroup(byRule->darcGroup);
    if (!group) {
        DataFileNaming naming = refused(NamingRefusal::groupWithoutLetter);
        naming.darcGroup = byRule->darcGroup;
        return naming;
    }
    DataFileNaming naming;
    naming.dataFile = byRule->dataFile;
    naming.group = *group;
    return naming;
}

DataFileNaming nameByContestDay(const Text& log, const std::optional<ContestDay>& firstDay,
                                const std::optional<Text>& band, std::optional<ScoringGroup> given)
{
    if (!firstDay) {
        return refused(NamingRefusal::noDate);
    }
    const std::optional<ScoringGroup> group =
        given ? given : (band ? ScoringGroup::ofBand(*band) : std::nullopt);
    if (!group) {
        DataFileNaming naming = refused(NamingRefusal::groupWithoutLetter);
        naming.band = band;
        return naming;
    }
    DataFileNaming naming;
    naming.dataFile = directoryOf(log) + "ZV" + yymmdd(*firstDay) + ".DAT";
    naming.group = *group;
    return naming;
}

namespace {

OwnGroup ofDarcGroup(int darcGroup)
{
    OwnGroup own;
    own.group = ScoringGroup::ofDarcGroup(darcGroup);
    if (!own.group) {
        own.missing = OwnGroup::Missing::darcGroup;
        own.darcGroup = darcGroup;
    }
    return own;
}

}  // namespace

OwnGroup groupByLogName(const Text& log, std::optional<int> headerGroup)
{
    if (const std::optional<LogNaming> byRule = nameByRule(log)) {
        return ofDarcGroup(byRule->darcGroup);
    }
    if (headerGroup) {
        return ofDarcGroup(*headerGroup);
    }
    OwnGroup own;
    own.missing = OwnGroup::Missing::anyGroup;
    return own;
}

OwnGroup groupByBand(const std::optional<Text>& band)
{
    OwnGroup own;
    own.group = band ? ScoringGroup::ofBand(*band) : std::nullopt;
    if (!own.group) {
        own.missing = OwnGroup::Missing::band;
        own.band = band;
    }
    return own;
}

Text dataFileOfGroup(const Text& dayFile, ScoringGroup group, std::optional<ScoringGroup> holds)
{
    if (!holds || *holds == group) {
        return dayFile;
    }
    const std::size_t dot = dayFile.rfind('.');
    return dayFile.substr(0, dot) + group.text() + dayFile.substr(dot);
}

std::optional<ScoringGroup> groupOfDataFileLine(std::string_view firstLine)
{
    constexpr std::string_view opening = "ZVDAT;2;Kontest Wertungsgr. ";
    if (!firstLine.starts_with(opening)) {
        return std::nullopt;
    }
    const std::string_view rest = withoutBlankSpace(firstLine.substr(opening.size()));
    if (rest.size() != 1 || rest[0] < 'A' || rest[0] > 'Z') {
        return std::nullopt;
    }
    return ScoringGroup::ofLetter(rest[0]);
}

Text withExtension(const Text& name, const Text& extension)
{
    return endsInAnyCase(name, extension) ? name : name + extension;
}

}  // namespace meridox
