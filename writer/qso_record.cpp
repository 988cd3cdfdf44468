#include "writer/qso_record.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/console.hpp"
#include "common/target_file.hpp"

namespace meridox {

namespace {

constexpr const char* brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

constexpr int recordSeparators = 14;

// A field breaks the record when it holds ";", CR or LF; the record then
// holds more than its own separators, or a line end.
bool recordBroken(const Text& record)
{
    return std::count(record.begin(), record.end(), ';') != recordSeparators ||
           record.find('\r') != Text::npos || record.find('\n') != Text::npos;
}

}  // namespace

Text qsoRecordText(const QsoFields& fields)
{
    // Every field with the separators that follow it; the empty fields
    // between are in the separators.
    const std::pair<const Text*, std::string_view> pieces[] = {
        {&fields.qsoDate, ";"},         {&fields.qsoTime, ";"},
        {&fields.contactCall, ";"},     {&fields.reportSent, ";"},
        {&fields.serialSent, ";"},      {&fields.reportReceived, ";"},
        {&fields.serialReceived, ";;"}, {&fields.contactLocator, ";"},
        {&fields.distanceText, ";"},    {&fields.bearingText, ";;;;"},
    };
    std::size_t size = 0;
    for (const auto& [field, separators] : pieces) {
        size += field->size() + separators.size();
    }
    // Sized once and filled in place: one allocation, no growing.
    Text record(size, ';');
    auto out = record.begin();
    for (const auto& [field, separators] : pieces) {
        out = std::copy(field->begin(), field->end(), out);
        out += static_cast<std::ptrdiff_t>(separators.size());
    }
    return record;
}

void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields)
{
    const Text record = qsoRecordText(fields);
    if (recordBroken(record)) {
        showLine(console, brokenRecordMessage);
        return;
    }
    showLine(console, record);
    target.writeLine(record);
}

}  // namespace meridox
