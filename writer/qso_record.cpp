#include "writer/qso_record.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console.hpp"
#include "files/target_file.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr const char* brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

constexpr int recordSeparators = 14;

// A field breaks the record when it holds ";", CR or LF; the record then
// holds more than its own separators, or a line end.
bool recordBroken(std::string_view record)
{
    return std::count(record.begin(), record.end(), ';') != recordSeparators ||
           record.find_first_of("\r\n") != std::string_view::npos;
}

// How the record may go on: a record of printable ASCII (blank to tilde), as
// nearly all are, is shown as it is and has no line end, so only its
// separators decide. One look at sixteen bytes a step for both.
enum class RecordCheck { printableWhole, printableBroken, other };

RecordCheck checkRecord(const RecordLine& record)
{
    using SignedBlock = signed char __attribute__((vector_size(blockSize)));
    static constexpr SignedBlock positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::size_t size = record.size;
    int separators = 0;
    bool otherBytes = false;
    // The buffer has room for the last block; its bytes past the record are masked out.
    for (std::size_t at = 0; at < size; at += blockSize) {
        SignedBlock block;
        std::memcpy(&block, record.bytes + at, sizeof block);
        const auto left = static_cast<signed char>(std::min(size - at, blockSize));
        const auto inRecord = positions < left;
        // Taken as signed, every byte from 0x80 on is below blank too.
        otherBytes |= anyMarked(((block < ' ') | (block == 0x7F)) & inRecord);
        // A set byte of a compare result is all ones, so its lowest bit counts it.
        std::uint64_t halves[2];
        markWords((block == ';') & inRecord, halves);
        const std::uint64_t perByte = (halves[0] & everyByte) + (halves[1] & everyByte);
        separators += static_cast<int>((perByte * everyByte) >> 56);
    }
    if (otherBytes) {
        return RecordCheck::other;
    }
    return separators == recordSeparators ? RecordCheck::printableWhole
                                          : RecordCheck::printableBroken;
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
        static constexpr char fourSeparators[4] = {';', ';', ';', ';'};
        std::memcpy(out, fourSeparators, sizeof fourSeparators);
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
    const RecordCheck check = checkRecord(record);
    if (check == RecordCheck::printableBroken ||
        (check == RecordCheck::other && recordBroken(record.view()))) {
        showLine(console, brokenRecordMessage);
        return false;
    }
    if (check == RecordCheck::printableWhole) {
        console.showPrintableLine(record.view());
    } else {
        showLine(console, record.view());
    }
    return true;
}

}  // namespace meridox
