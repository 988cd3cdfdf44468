#include "reader/edi_record.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "reader/contact_rules.hpp"
#include "reader/edi_lines.hpp"
#include "text/character_classes.hpp"
#include "text/field_text.hpp"
#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t fewestFields = 10;
constexpr std::size_t longestReport = 3;

constexpr std::string_view fewFields = "Fehler: weniger als 10 Felder";
constexpr std::string_view errorCall = "Fehler: call ERROR, QSO irrt\201mlich geloggt";

// The fields of a record, up to the locator; further fields are not needed.
struct RecordFields {
    std::array<std::string_view, fewestFields> field{};
    std::size_t count = 0;
    std::string_view rest;  // the fields after the tenth
    bool hasRest = false;
};

constexpr std::size_t duplicateField = 15;

// Field number (from 1) of the fields that begin fields, without the blank
// space around it; nothing when there are fewer.
std::optional<std::string_view> fieldAmong(std::string_view fields, std::size_t number)
{
    for (std::size_t k = 1; k < number; ++k) {
        const std::size_t end = fields.find(';');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        fields.remove_prefix(end + 1);
    }
    return withoutBlankSpace(fields.substr(0, fields.find(';')));
}

// Whether field number (from 1) of fields is a duplicate mark: one plain
// pass over the few bytes behind the tenth field.
bool marksDuplicateAmong(std::string_view fields, std::size_t number) noexcept
{
    std::size_t semicolons = 0;
    bool mark = false;
    bool other = false;
    for (const char c : fields) {
        if (c == ';') {
            if (++semicolons == number) {
                break;
            }
        } else if (semicolons + 1 == number && c != ' ' && c != '\t') {
            other = other || mark || (c != 'D' && c != 'd');
            mark = true;
        }
    }
    return semicolons + 1 >= number && mark && !other;
}

// Each field without the blank space around it.
RecordFields splitFields(std::string_view line)
{
    RecordFields fields;
    while (fields.count < fewestFields) {
        const std::size_t end = line.find(';');
        fields.field[fields.count++] = withoutBlankSpace(line.substr(0, end));
        if (end == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(end + 1);
    }
    fields.rest = line;
    fields.hasRest = true;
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

// The date as year, month and day joined, the year of four digits at least.
bool takeDate(std::string_view value, const std::optional<ContestDay>& firstDay, FieldText& date)
{
    const std::optional<CalendarDate> day = contactDate(value, firstDay);
    if (!day) {
        return false;
    }
    if (value.size() == 8) {
        date.assign(value);
        return true;
    }
    char full[FieldText::capacity] = {'0', '0', '0'};
    const int shortBy = day->year < 10 ? 3 : day->year < 100 ? 2 : day->year < 1000 ? 1 : 0;
    char* const yearEnd = std::to_chars(full + shortBy, full + 8, day->year).ptr;
    const std::string_view monthDay = value.substr(value.size() - 4);
    std::copy(monthDay.begin(), monthDay.end(), yearEnd);
    date.assign(full, static_cast<std::size_t>(yearEnd - full) + monthDay.size());
    return true;
}

// Report and serial of one side. A report longer than three characters with
// no serial field holds both, run together as in a column log, when the cut
// keeps every character and the serial is digits.
enum class SideResult { taken, notRead, tooLong };

SideResult takeSide(std::string_view reportField, std::string_view serialField, FieldText& report,
                    FieldText& serial)
{
    FieldText compact;
    const bool fits = takeCompact(reportField, compact, false);
    if (fits && compact.size() <= longestReport) {
        report = compact;
        switch (takeDigitSerial(serialField, serial)) {
            case DigitSerial::taken: return SideResult::taken;
            case DigitSerial::notDigits: return SideResult::notRead;
            case DigitSerial::tooLong: return SideResult::tooLong;
        }
    }
    if (!fits || !serialField.empty()) {
        return SideResult::notRead;
    }
    const std::string_view both = compact;
    const ReportSerialLengths lengths = reportSerialLengths(both.size(), both[2]);
    const std::string_view serialPart = both.substr(lengths.report);
    if (lengths.report + lengths.serial != both.size() || !allDigits(serialPart)) {
        return SideResult::notRead;
    }
    report.assign(both.substr(0, lengths.report));
    return takeDigitSerial(serialPart, serial) == DigitSerial::taken ? SideResult::taken
                                                                     : SideResult::notRead;
}

EdiRecord stopAt(EdiRecord& record, std::string_view message)
{
    record.message = message;
    return record;
}

}  // namespace

std::optional<std::string_view> ediRecordField(std::string_view line, std::size_t number)
{
    return fieldAmong(line, number);
}

bool marksDuplicate(std::string_view line)
{
    return marksDuplicateAmong(line, duplicateField);
}

bool isEmptyRecord(std::string_view line) noexcept
{
    return line.find_first_not_of("; \t") == std::string_view::npos;
}

EdiRecord parseEdiRecord(std::string_view line, const std::optional<ContestDay>& firstDay)
{
    EdiRecord record;
    QsoFields& fields = record.fields;
    // Its fields hold no ";" by their cut, so a line of printable ASCII
    // gives a record that needs no check.
    fields.fromPrintableAscii = isPrintableAscii(line);
    const RecordFields split = splitFields(line);
    if (split.count < fewestFields) {
        return stopAt(record, fewFields);
    }
    const auto& field = split.field;
    if (!takeDate(field[0], firstDay, fields.qsoDate)) {
        return stopAt(record, badDateMessage);
    }
    if (field[1].size() != 4 || !allDigits(field[1])) {
        return stopAt(record, noTimeMessage);
    }
    fields.qsoTime.assign(field[1]);
    if (!takeCall(field[2], fields.contactCall)) {
        return stopAt(record, fieldTooLongMessage);
    }
    if (fields.contactCall.empty()) {
        return stopAt(record, noCallMessage);
    }
    if (fields.contactCall == "ERROR") {
        return stopAt(record, errorCall);
    }
    switch (takeSide(field[4], field[5], fields.reportSent, fields.serialSent)) {
        case SideResult::taken: break;
        case SideResult::notRead: return stopAt(record, noGivenMessage);
        case SideResult::tooLong: return stopAt(record, fieldTooLongMessage);
    }
    switch (takeSide(field[6], field[7], fields.reportReceived, fields.serialReceived)) {
        case SideResult::taken: break;
        case SideResult::notRead: return stopAt(record, noReceivedMessage);
        case SideResult::tooLong: return stopAt(record, fieldTooLongMessage);
    }
    if (!takeCompact(field[9], fields.contactLocator, true)) {
        return stopAt(record, fieldTooLongMessage);
    }
    if (fields.contactLocator.empty()) {
        return stopAt(record, noLocatorMessage);
    }
    record.locatorField = field[9].data();
    record.complete = true;
    record.duplicate =
        split.hasRest && marksDuplicateAmong(split.rest, duplicateField - fewestFields);
    return record;
}

}  // namespace meridox
