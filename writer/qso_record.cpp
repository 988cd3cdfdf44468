#include "writer/qso_record.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/console.hpp"
#include "common/target_file.hpp"
#include "common/text_operations.hpp"

namespace meridox {

namespace {

constexpr const char* brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

// A field breaks the record when it holds ";", CR or LF: the record would
// hold more than its own separators, or a line end. Each field is looked at
// as one block, its bytes past its size masked out.
bool recordBroken(const QsoFields& fields)
{
    static constexpr ByteBlock positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    auto marks = positions > 0xFF;  // none yet
    for (const FieldText* field :
         {&fields.qsoDate, &fields.qsoTime, &fields.contactCall, &fields.reportSent,
          &fields.serialSent, &fields.reportReceived, &fields.serialReceived,
          &fields.contactLocator, &fields.distanceText, &fields.bearingText}) {
        const ByteBlock block = loadBlock(field->data());
        const auto size = static_cast<unsigned char>(field->size());
        marks |= ((block == ';') | (block == '\r') | (block == '\n')) & (positions < size);
    }
    return anyMarked(marks);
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
    // Every field with the separators that follow it, the empty fields
    // between in the separators. A field and four separators go in whole;
    // what follows overwrites what lies past them.
    char* out = record.bytes;
    const auto put = [&out](const FieldText& field, std::size_t separators) {
        std::memcpy(out, field.data(), FieldText::capacity);
        out += field.size();
        std::memcpy(out, ";;;;", 4);
        out += separators;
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
    if (showQsoRecord(console, fields, record)) {
        target.writeLine(record.view());
    }
}

bool showQsoRecord(Console& console, const QsoFields& fields, RecordLine& record)
{
    if (recordBroken(fields)) {
        showLine(console, brokenRecordMessage);
        return false;
    }
    qsoRecordText(fields, record);
    showLine(console, record.view());
    return true;
}

}  // namespace meridox
