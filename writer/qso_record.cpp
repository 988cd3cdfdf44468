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

constexpr int recordSeparators = 14;

// A field breaks the record when it holds ";", CR or LF; the record then
// holds more than its own separators, or a line end. Sixteen bytes a step;
// the buffer has room for the last block, whose bytes past the record are
// masked out.
bool recordBroken(const RecordLine& record)
{
    static constexpr ByteBlock positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::size_t size = record.size;
    int separators = 0;
    bool lineEnds = false;
    for (std::size_t at = 0; at < size; at += blockSize) {
        const ByteBlock block = loadBlock(record.bytes + at);
        const auto left = static_cast<unsigned char>(std::min(size - at, blockSize));
        const auto inRecord = positions < left;
        // A set byte of a compare result is all ones, so its lowest bit counts it.
        std::uint64_t halves[2];
        markWords((block == ';') & inRecord, halves);
        const std::uint64_t perByte = (halves[0] & everyByte) + (halves[1] & everyByte);
        separators += static_cast<int>((perByte * everyByte) >> 56);
        lineEnds |= anyMarked(((block == '\r') | (block == '\n')) & inRecord);
    }
    return separators != recordSeparators || lineEnds;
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
    qsoRecordText(fields, record);
    if (recordBroken(record)) {
        showLine(console, brokenRecordMessage);
        return false;
    }
    showLine(console, record.view());
    return true;
}

}  // namespace meridox
