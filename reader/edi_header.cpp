#include "reader/edi_header.hpp"

#include <string>
#include <vector>

#include "reader/edi_lines.hpp"
#include "reader/station_check.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Call and locator as the target header takes them.
Text compactCapitals(std::string_view value)
{
    return upperCase(removeBlanks(Text(value)));
}

template <class Value>
void keepFirst(std::optional<Value>& slot, Value value)
{
    if (!slot) {
        slot = std::move(value);
    }
}

}  // namespace

std::optional<ContestDay> firstContestDay(std::string_view tdate) noexcept
{
    const std::string_view first = withoutBlankSpace(tdate.substr(0, tdate.find(';')));
    if (first.size() != 8 || !allDigits(first)) {
        return std::nullopt;
    }
    const ContestDay day{valueOfDigits(first.substr(0, 4)), valueOfDigits(first.substr(4, 2)),
                         valueOfDigits(first.substr(6, 2))};
    if (!isCalendarDate(day)) {
        return std::nullopt;
    }
    return day;
}

Text yymmdd(const ContestDay& day)
{
    return twoDigitText(day.year % 100) + twoDigitText(day.month) + twoDigitText(day.day);
}

void takeHeaderLine(std::string_view line, EdiHeader& header)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = withoutBlankSpace(line.substr(0, equals));
    const std::string_view value = withoutBlankSpace(line.substr(equals + 1));
    const auto is = [key](std::string_view name) { return sameInAnyCase(key, name); };
    if (is("PCall")) {
        keepFirst(header.ownCall, compactCapitals(value));
    } else if (is("PWWLo")) {
        keepFirst(header.ownLocator, compactCapitals(value));
    } else if (is("PBand") && !header.bandSeen) {
        // An empty value names no band, as an empty PCall names no call.
        header.bandSeen = true;
        if (!value.empty()) {
            header.band = Text(value);
        }
    } else if (is("TDate") && !header.tdateSeen) {
        header.tdateSeen = true;
        header.firstDay = firstContestDay(value);
    }
}

bool EdiHeaderReader::endsHeader(std::string_view line)
{
    if (firstLine_) {
        firstLine_ = false;
        line = withoutByteOrderMark(line);
    }
    if (!identified_) {
        identified_ = isEdiIdentifier(line);
        misspelt_ = identified_ && isMisspeltEdiIdentifier(line);
        return false;
    }
    if (isRecordsLine(line)) {
        return true;
    }
    takeHeaderLine(line, header_);
    return false;
}

HeaderInStart headerInStart(std::string_view start)
{
    EdiHeaderReader reader;
    // Only lines that have ended: the last may be cut off by the look.
    for (std::size_t end = start.find_first_of("\r\n"); end != std::string_view::npos;
         end = start.find_first_of("\r\n")) {
        if (reader.endsHeader(start.substr(0, end))) {
            return {reader.header(), true};
        }
        const bool crLf = start[end] == '\r' && end + 1 < start.size() && start[end + 1] == '\n';
        start.remove_prefix(end + (crLf ? 2 : 1));
    }
    return {reader.header(), false};
}

std::optional<Text> declaredRecords(std::string_view recordsLine)
{
    std::string_view rest = withoutBlankSpace(recordsLine);
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) {
        return std::nullopt;
    }
    rest = withoutBlankSpace(rest.substr(semicolon + 1));
    rest = withoutBlankSpace(rest.substr(0, rest.find(']')));
    if (rest.empty() || !allDigits(rest)) {
        return std::nullopt;
    }
    const std::size_t first = rest.find_first_not_of('0');
    return first == std::string_view::npos ? Text("0") : Text(rest.substr(first));
}

int compareCount(std::string_view declared, long found)
{
    const std::string foundDigits = std::to_string(found);
    if (declared.size() != foundDigits.size()) {
        return declared.size() < foundDigits.size() ? -1 : 1;
    }
    return declared.compare(foundDigits);
}

Text headerFault(const EdiHeader& header, bool recordsLine)
{
    std::vector<std::string_view> missing;
    if (!header.ownCall || header.ownCall->empty()) {
        missing.emplace_back("PCall");
    }
    if (!header.ownLocator || header.ownLocator->empty()) {
        missing.emplace_back("PWWLo");
    }
    if (!recordsLine) {
        missing.emplace_back("[QSORecords");
    }
    if (!missing.empty()) {
        Text line = "Fehler: EDI-Kopf ohne ";
        for (std::size_t k = 0; k < missing.size(); ++k) {
            if (k > 0) {
                line += k + 1 == missing.size() ? " und " : ", ";
            }
            line += missing[k];
        }
        return line;
    }
    return Text(stationFault(*header.ownCall, *header.ownLocator));
}

}  // namespace meridox
