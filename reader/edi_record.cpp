#include "reader/edi_record.hpp"

#include <algorithm>
#include <array>

#include "reader/edi_lines.hpp"
#include "reader/qso_line_parser.hpp"
#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t fewestFields = 10;
constexpr std::size_t longestReport = 3;

constexpr std::string_view fewFields = "Fehler: weniger als 10 Felder";
constexpr std::string_view badDate = "Fehler: Datum nicht g\201ltig";
constexpr std::string_view noTime = "Fehler: UTC nicht gefunden";
constexpr std::string_view noCall = "Fehler: kein call gefunden";
constexpr std::string_view errorCall = "Fehler: call ERROR, QSO irrt\201mlich geloggt";
constexpr std::string_view noGiven = "Fehler: kein rst+Nr. gegeben gefunden";
constexpr std::string_view noReceived = "Fehler: kein rst+Nr. erhalten gefunden";
constexpr std::string_view noLocator = "Fehler: keinen Locator gefunden";
constexpr std::string_view fieldTooLong =
    "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht \201bernommen";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The fields of a record, up to the locator; further fields are not needed.
struct RecordFields {
    std::array<std::string_view, fewestFields> field{};
    std::size_t count = 0;
};

RecordFields splitFields(std::string_view line)
{
    RecordFields fields;
    for (;;) {
        const std::size_t end = line.find(';');
        if (fields.count < fewestFields) {
            fields.field[fields.count] = withoutBlankSpace(line.substr(0, end));
        }
        ++fields.count;
        if (end == std::string_view::npos || fields.count == fewestFields) {
            return fields;
        }
        line.remove_prefix(end + 1);
    }
}

// Every blank removed and small letters made capitals, as call and locator
// are written; false when the field has no room for it.
bool takeCompactCapitals(std::string_view value, FieldText& field)
{
    Text compact(value);
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    if (compact.size() > FieldText::capacity) {
        return false;
    }
    field.assign(upperCase(compact));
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
    const int yy = (value[0] - '0') * 10 + (value[1] - '0');
    const Text full = std::to_string(fullYear(yy, firstDay)) + Text(value.substr(2));
    date.assign(full);
    return true;
}

// Report and serial of one side. A report longer than three characters with
// no serial field holds both, run together as in a column log.
enum class SideResult { taken, runTogether, tooLong };

SideResult takeSide(std::string_view reportField, std::string_view serialField, FieldText& report,
                    FieldText& serial)
{
    Text compact(reportField);
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    if (compact.size() > longestReport) {
        if (!serialField.empty()) {
            return SideResult::runTogether;
        }
        const ReportSerial split = splitReportSerial(compact);
        if (split.serial.size() > FieldText::capacity) {
            return SideResult::tooLong;
        }
        report.assign(split.report);
        serial.assign(split.serial);
        return SideResult::taken;
    }
    report.assign(compact);
    // A control byte would vanish into the number: kept, so that the record
    // is refused for it rather than written with another serial.
    if (holdsControlByte(serialField)) {
        if (serialField.size() > FieldText::capacity) {
            return SideResult::tooLong;
        }
        serial.assign(serialField);
    } else {
        writtenNumberOfText(serialField, serial);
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
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ';' || c == ' ' || c == '\t'; });
}

EdiRecord parseEdiRecord(std::string_view line, const std::optional<ContestDay>& firstDay)
{
    EdiRecord record;
    QsoFields& fields = record.fields;
    const RecordFields split = splitFields(line);
    if (split.count < fewestFields) {
        return stopAt(record, fewFields);
    }
    const auto& field = split.field;
    if (!takeDate(field[0], firstDay, fields.qsoDate)) {
        return stopAt(record, badDate);
    }
    if (field[1].size() != 4 || !allDigits(field[1])) {
        return stopAt(record, noTime);
    }
    fields.qsoTime.assign(field[1]);
    if (!takeCompactCapitals(field[2], fields.contactCall)) {
        return stopAt(record, fieldTooLong);
    }
    if (fields.contactCall.empty()) {
        return stopAt(record, noCall);
    }
    if (fields.contactCall == "ERROR") {
        return stopAt(record, errorCall);
    }
    switch (takeSide(field[4], field[5], fields.reportSent, fields.serialSent)) {
        case SideResult::taken: break;
        case SideResult::runTogether: return stopAt(record, noGiven);
        case SideResult::tooLong: return stopAt(record, fieldTooLong);
    }
    switch (takeSide(field[6], field[7], fields.reportReceived, fields.serialReceived)) {
        case SideResult::taken: break;
        case SideResult::runTogether: return stopAt(record, noReceived);
        case SideResult::tooLong: return stopAt(record, fieldTooLong);
    }
    if (!takeCompactCapitals(field[9], fields.contactLocator)) {
        return stopAt(record, fieldTooLong);
    }
    if (fields.contactLocator.empty()) {
        return stopAt(record, noLocator);
    }
    record.complete = true;
    return record;
}

}  // namespace meridox
