#include "writer/qso_record.hpp"

#include <algorithm>
#include <bit>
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
// holds more than its own separators, or a line end. Sixteen and then eight
// bytes at a time.
bool recordBroken(const Text& record)
{
    const char* const bytes = record.data();
    const std::size_t size = record.size();
    constexpr std::size_t wordSize = sizeof(std::uint64_t);
    int separators = 0;
    std::uint64_t lineEnds = 0;
    const auto look = [&](std::uint64_t word, std::uint64_t counted) {
        // One bit per byte at most: the multiplication sums them in the top byte.
        const std::uint64_t marks = bytesEqual(word, ';') & counted;
        separators += static_cast<int>(((marks >> 7) * everyByte) >> 56);
        lineEnds |= bytesEqual(word, '\r') | bytesEqual(word, '\n');
    };
    std::size_t at = 0;
    for (; at + blockSize <= size; at += blockSize) {
        // Sixteen bytes a step; a set byte of a compare result is all ones, so
        // its lowest bit counts it.
        const ByteBlock block = loadBlock(bytes + at);
        const auto semicolons = block == ';';
        std::uint64_t halves[2];
        std::memcpy(halves, &semicolons, sizeof halves);
        const std::uint64_t perByte = (halves[0] & everyByte) + (halves[1] & everyByte);
        separators += static_cast<int>((perByte * everyByte) >> 56);
        lineEnds |= anyMarked((block == '\r') | (block == '\n')) ? 1U : 0U;
    }
    for (; at + wordSize <= size; at += wordSize) {
        look(loadWord(bytes + at), ~std::uint64_t{0});
    }
    if (at < size && size >= wordSize && std::endian::native == std::endian::little) {
        // The last word ends with the record; its bytes already seen are not counted again.
        const std::size_t seen = wordSize - (size - at);
        look(loadWord(bytes + size - wordSize), ~std::uint64_t{0} << (8 * seen));
        at = size;
    }
    for (; at < size; ++at) {
        separators += bytes[at] == ';' ? 1 : 0;
        lineEnds |= bytes[at] == '\r' || bytes[at] == '\n' ? 1U : 0U;
    }
    return separators != recordSeparators || lineEnds != 0;
}

}  // namespace

Text qsoRecordText(const QsoFields& fields)
{
    Text record;
    qsoRecordText(fields, record);
    return record;
}

void qsoRecordText(const QsoFields& fields, Text& record)
{
    const std::size_t fieldBytes = fields.qsoDate.size() + fields.qsoTime.size() +
                                   fields.contactCall.size() + fields.reportSent.size() +
                                   fields.serialSent.size() + fields.reportReceived.size() +
                                   fields.serialReceived.size() + fields.contactLocator.size() +
                                   fields.distanceText.size() + fields.bearingText.size();
    const std::size_t size = fieldBytes + recordSeparators;
    // Every field with the separators that follow it; the empty fields
    // between are in the separators.
    const auto fill = [&fields](char* out) {
        const auto put = [&out](const Text& field, std::size_t separators) {
            if (field.size() <= shortCopy) {
                copyShortBytes(out, field.data(), field.size());
            } else {
                std::copy(field.begin(), field.end(), out);
            }
            out += field.size();
            for (std::size_t k = 0; k < separators; ++k) {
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
    };
    // Filled in place: the kept buffer only grows when a record is longer
    // than the one before.
    if (record.size() < size) {
        record.append(size - record.size(), ';');
    }
    fill(record.data());
    record.erase(size);
}

void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields)
{
    Text record;
    if (showQsoRecord(console, fields, record)) {
        target.writeLine(record);
    }
}

bool showQsoRecord(Console& console, const QsoFields& fields, Text& record)
{
    qsoRecordText(fields, record);
    if (recordBroken(record)) {
        showLine(console, brokenRecordMessage);
        return false;
    }
    showLine(console, record);
    return true;
}

}  // namespace meridox
