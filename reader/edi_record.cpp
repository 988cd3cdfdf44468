#include "reader/edi_record.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "reader/contact_rules.hpp"
#include "reader/edi_lines.hpp"
#include "text/character_classes.hpp"
#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t fewestFields = 10;
constexpr std::size_t longestReport = 3;

constexpr std::string_view fewFields = "Fehler: weniger als 10 Felder";
constexpr std::string_view badDate = "Fehler: Datum nicht g\201ltig";
constexpr std::string_view errorCall = "Fehler: call ERROR, QSO irrt\201mlich geloggt";
constexpr std::string_view fieldTooLong =
    "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht \201bernommen";

// The fields of a record, up to the locator; further fields are not needed.
struct RecordFields {
    std::array<std::string_view, fewestFields> field{};
    std::size_t count = 0;
};

// Each field without the blank space around it.
RecordFields splitFields(std::string_view line)
{
    RecordFields fields;
    while (fields.count < fewestFields) {
        const std::size_t end = line.find(';');
        fields.field[fields.count++] = withoutBlankSpace(line.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        line.remove_prefix(end + 1);
    }
    return fields;
}

// The field without its blanks into field, small letters made capitals (code
// page 437 letters too) when capitals: false when the field has no room for it.
bool takeCompact(std::string_view value, FieldText& field, bool capitals)
{
    char* const compact = field.overwrite(FieldText::capacity);
    std::size_t size = 0;
    for (const char c : value) {
        if (c == ' ') {
            continue;
        }
        if (size == FieldText::capacity) {
            field.clear();
            return false;
        }
        compact[size++] = capitals ? capitalOf(c) : c;
    }
    (void)field.overwrite(size);
    return true;
}

// The date as year, month and day joined.
bool takeDate(std::string_view value, const std::optional<ContestDay>& firstDay, FieldText& date)
{
    if (!allDigits(value)) {
        return false;
    }
    if (value.size() == 8) {
        date.assign(value);
        return true;
    }
    if (value.size() != 6) {
        return false;
    }
    const int yy = valueOfDigits(value.substr(0, 2));
    // Four digits at least, as YYYYMMDD has them, also for a TDate before 1000.
    const int year = fullYear(yy, firstDay);
    char full[FieldText::capacity] = {'0', '0', '0'};
    const int shortBy = year < 10 ? 3 : year < 100 ? 2 : year < 1000 ? 1 : 0;
    char* const yearEnd = std::to_chars(full + shortBy, full + 8, year).ptr;
    const std::string_view monthDay = value.substr(2);
    std::copy(monthDay.begin(), monthDay.end(), yearEnd);
    date.assign(full, static_cast<std::size_t>(yearEnd - full) + monthDay.size());
    return true;
}

// Report and serial of one side. A report longer than three characters with
// no serial field holds both, run together as in a column log.
enum class SideResult { taken, runTogether, tooLong };

// plain: the line is printable ASCII, so the serial holds no control byte.
SideResult takeSide(std::string_view reportField, std::string_view serialField, bool plain,
                    FieldText& report, FieldText& serial)
{
    FieldText compact;
    const bool fits = takeCompact(reportField, compact, false);
    if (fits && compact.size() <= longestReport) {
        report = compact;
        return takeSerial(serialField, plain, serial) ? SideResult::taken : SideResult::tooLong;
    }
    if (!serialField.empty()) {
        return SideResult::runTogether;
    }
    if (fits) {
        splitReportSerial(compact, plain, report, serial);
    } else {
        splitReportSerial(removeBlanks(Text(reportField)), plain, report, serial);
    }
    return SideResult::taken;
}

EdiRecord stopAt(EdiRecord& record, std::string_view message)
{
    record.message = message;
    return record;
}

}  // namespace

bool isEmptyRecord(std::string_view line) noexcept
{
    return line.find_first_not_of("; \t") == std::string_view::npos;
}

EdiRecord parseEdiRecord(std::string_view line, const std::optional<ContestDay>& firstDay,
                         const char** locatorField)
{
    EdiRecord record;
    QsoFields& fields = record.fields;
    // Its fields hold no ";" by their cut, so a line of printable ASCII
    // gives a record that needs no check.
    fields.fromPlainLine = isPrintableAscii(line);
    const RecordFields split = splitFields(line);
    if (split.count < fewestFields) {
        return stopAt(record, fewFields);
    }
    const auto& field = split.field;
    if (!takeDate(field[0], firstDay, fields.qsoDate)) {
        return stopAt(record, badDate);
    }
    if (field[1].size() != 4 || !allDigits(field[1])) {
        return stopAt(record, noTimeMessage);
    }
    fields.qsoTime.assign(field[1]);
    if (!takeCall(field[2], fields.contactCall)) {
        return stopAt(record, fieldTooLong);
    }
    if (fields.contactCall.empty()) {
        return stopAt(record, noCallMessage);
    }
    if (fields.contactCall == "ERROR") {
        return stopAt(record, errorCall);
    }
    switch (
        takeSide(field[4], field[5], fields.fromPlainLine, fields.reportSent, fields.serialSent)) {
        case SideResult::taken: break;
        case SideResult::runTogether: return stopAt(record, noGivenMessage);
        case SideResult::tooLong: return stopAt(record, fieldTooLong);
    }
    switch (takeSide(field[6], field[7], fields.fromPlainLine, fields.reportReceived,
                     fields.serialReceived)) {
        case SideResult::taken: break;
        case SideResult::runTogether: return stopAt(record, noReceivedMessage);
        case SideResult::tooLong: return stopAt(record, fieldTooLong);
    }
    if (!takeCompact(field[9], fields.contactLocator, true)) {
        return stopAt(record, fieldTooLong);
    }
    if (fields.contactLocator.empty()) {
        return stopAt(record, noLocatorMessage);
    }
    if (locatorField != nullptr) {
        *locatorField = field[9].data();
    }
    record.complete = true;
    return record;
}

}  // namespace meridox
