#include "writer/qso_record.hpp"

#include "common/failure.hpp"
#include "console/console.hpp"
#include "files/target_file.hpp"
#include "writer/record_fields.hpp"

namespace meridox {

namespace {

constexpr const char* brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";
constexpr const char* controlByteMessage =
    "Fehler: Feld mit Steuerzeichen, QSO nicht \201bernommen";

constexpr int recordSeparators = 14;

enum class RecordFault { none, broken, controlByte };

// A field breaks the record when it holds ";", CR or LF; the record then
// holds more than its own separators, or a line end. Any other control byte
// is a fault of its own.
RecordFault recordFault(std::string_view record)
{
    int separators = 0;
    int lineEnds = 0;
    int controls = 0;
    for (const char c : record) {
        separators += c == ';' ? 1 : 0;
        lineEnds += c == '\r' || c == '\n' ? 1 : 0;
        controls += isControlByte(c) ? 1 : 0;
    }
    if (separators != recordSeparators || lineEnds != 0) {
        return RecordFault::broken;
    }
    return controls != 0 ? RecordFault::controlByte : RecordFault::none;
}

}  // namespace

Text qsoRecordText(const QsoFields& fields)
{
    RecordLine record;
    qsoRecordText(fields, record);
    return Text(record.view());
}

void qsoRecordText(const QsoFields& fields, RecordLine& record)
{
    // Every field with the separators that follow it; field 8 and fields 12
    // to 15 are empty, so they lie in the separators. Fields are a few bytes:
    // loops, which cost less than calls to copy them.
    char* out = record.bytes;
    const auto put = [&out](const FieldText& field, int separators) {
        for (const char c : field) {
            *out++ = c;
        }
        for (int k = 0; k < separators; ++k) {
            *out++ = ';';
        }
    };
    put(fields.qsoDate, 1);
    put(fields.qsoTime, 1);
    put(fields.contactCall, 1);
    put(fields.reportSent, 1);
    put(fields.serialSent, 1);
    put(fields.reportReceived, 1);
    put(fields.serialReceived, 2);
    put(fields.contactLocator, 1);
    put(fields.distanceText, 1);
    put(fields.bearingText, 4);
    record.size = static_cast<std::size_t>(out - record.bytes);
}

void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields)
{
    RecordLine record;
    (void)writeQsoRecord(console, target, fields, record);
}

bool writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields,
                    RecordLine& record)
{
    qsoRecordText(fields, record);
    if (const RecordFault fault = recordFault(record.view()); fault != RecordFault::none) {
        showLine(console, fault == RecordFault::broken ? brokenRecordMessage : controlByteMessage);
        return false;
    }
    // The file first, so that the screen may lag the file but never run ahead
    // of it; a record that cannot be written is still shown before its failure.
    try {
        target.writeLine(record.view());
    } catch (const Failure&) {
        showLine(console, record.view());
        throw;
    }
    showLine(console, record.view());
    return true;
}

}  // namespace meridox
