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

// One record line, built in place. Every field goes in as a block of its full
// capacity, and the checks read whole blocks, so the buffer has a block of
// room beyond the longest record.
struct RecordLine {
    static constexpr std::size_t longest = 10 * FieldText::capacity + 14;
    char bytes[longest + FieldText::capacity] = {};
    std::size_t size = 0;

    [[nodiscard]] std::string_view view() const noexcept { return {bytes, size}; }
};

// The 15-field record line, without its line end.
[[nodiscard]] Text qsoRecordText(const QsoFields& fields);
// The same into record.
void qsoRecordText(const QsoFields& fields, RecordLine& record);

// Shows the record and writes it as one line; a contact with a field that
// would break the record gets a "Fehler: " line instead and is not written.
void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields);
// Builds the record and shows it, or the "Fehler: " line; true when the
// record is to be written.
[[nodiscard]] bool showQsoRecord(Console& console, const QsoFields& fields, RecordLine& record);

}  // namespace meridox
