#pragma once

#include <cstddef>
#include <string_view>

#include "text/field_text.hpp"
#include "text/text.hpp"

namespace meridox {

class Console;
class TargetFile;

// The texts of one contact, as the QSO line parser cuts them.
struct QsoFields {
    FieldText qsoDate;
    FieldText qsoTime;
    FieldText contactCall;
    FieldText reportSent;
    FieldText serialSent;
    FieldText reportReceived;
    FieldText serialReceived;
    FieldText contactLocator;
    FieldText distanceText;
    FieldText bearingText;
};

// One record line, built in place: a contact costs no string handling.
struct RecordLine {
    static constexpr std::size_t longest = 10 * FieldText::capacity + 14;
    char bytes[longest] = {};
    std::size_t size = 0;

    [[nodiscard]] std::string_view view() const noexcept { return {bytes, size}; }
};

// The 15-field record line, without its line end.
[[nodiscard]] Text qsoRecordText(const QsoFields& fields);
// The same into record.
void qsoRecordText(const QsoFields& fields, RecordLine& record);

// Writes the record as one line and shows it; a contact with a field that
// would break the record gets a "Fehler: " line instead and is not written.
void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields);
// The same with the record built in record; false when it was refused.
bool writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields,
                    RecordLine& record);

}  // namespace meridox
