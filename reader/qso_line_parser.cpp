#include "reader/qso_line_parser.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "geo/locator.hpp"
#include "text/number_conversion.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Lines are read in place with positions counted from 0.
constexpr std::size_t shortestContactLine = 10;
constexpr std::size_t timeScanStart = 10;  // first index after a dd.mm.yyyy date
constexpr std::size_t callWindow = 13;
constexpr std::size_t reportSerialWindow = 7;
constexpr std::size_t locatorWidth = 6;
constexpr std::size_t notFound = std::string_view::npos;

// The character tests of the column searches, for one byte and for sixteen
// at a time (where the subtraction wraps below the range's start).
struct Digit {
    constexpr bool operator()(unsigned char code) const { return code >= '0' && code <= '9'; }
    [[nodiscard]] auto marks(ByteBlock block) const
    {
        return static_cast<ByteBlock>(block - '0') < 10;
    }
};

struct CallCharacter {
    constexpr bool operator()(unsigned char code) const
    {
        return Digit{}(code) || (code >= 'A' && code <= 'Z');
    }
    [[nodiscard]] auto marks(ByteBlock block) const
    {
        return Digit{}.marks(block) | (static_cast<ByteBlock>(block - 'A') < 26);
    }
};

struct LocatorStart {
    constexpr bool operator()(unsigned char code) const { return code >= 'A' && code <= 'X'; }
    [[nodiscard]] auto marks(ByteBlock block) const
    {
        return static_cast<ByteBlock>(block - 'A') < 24;
    }
};

constexpr Digit isDigit;
constexpr CallCharacter isCallCharacter;
constexpr LocatorStart isLocatorStart;

bool isTimeSeparator(char code)
{
    return code == ':' || code == '.';
}

// Index of the last time separator from timeScanStart on, notFound when none.
std::size_t lastTimeSeparator(std::string_view line)
{
    std::size_t end = line.size();
    // Sixteen bytes at a time from the end: the last marked byte is the last separator.
    for (; end >= timeScanStart + blockSize; end -= blockSize) {
        const ByteBlock block = loadBlock(line.data() + end - blockSize);
        const std::size_t last = lastMarked((block == ':') | (block == '.'));
        if (last < blockSize) {
            return end - blockSize + last;
        }
    }
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time from the end: the highest marked byte is the last.
        constexpr std::size_t wordSize = sizeof(std::uint64_t);
        for (; end >= timeScanStart + wordSize; end -= wordSize) {
            const std::uint64_t word = loadWord(line.data() + end - wordSize);
            const std::uint64_t marks = bytesEqual(word, ':') | bytesEqual(word, '.');
            if (marks != 0) {
                const auto highestBit = static_cast<std::size_t>(63 - std::countl_zero(marks));
                return end - wordSize + highestBit / 8;
            }
        }
    }
    while (end > timeScanStart) {
        --end;
        if (isTimeSeparator(line[end])) {
            return end;
        }
    }
    return notFound;
}

// What midPart(line, first + 1, count) cuts, seen in place.
std::string_view partOf(std::string_view line, std::size_t first, std::size_t count)
{
    if (first >= line.size()) {
        return {};
    }
    return line.substr(first, count);
}

// Index of the first character from first on that fits, notFound when none
// does. Sixteen bytes a step, the last block ending with the line; no test
// takes a blank, so the blanks between the columns need no look of their own.
template <typename Fits>
std::size_t findFirst(std::string_view line, std::size_t first, Fits fits)
{
    static constexpr ByteBlock positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::size_t size = line.size();
    std::size_t at = first;
    for (; at + blockSize <= size; at += blockSize) {
        const std::size_t found = firstMarked(fits.marks(loadBlock(line.data() + at)));
        if (found < blockSize) {
            return at + found;
        }
    }
    if (at < size && size >= blockSize) {
        // The bytes before at in the last block were looked at already.
        const std::size_t start = size - blockSize;
        const auto seen = static_cast<unsigned char>(at - start);
        const std::size_t found =
            firstMarked(fits.marks(loadBlock(line.data() + start)) & (positions >= seen));
        return found < blockSize ? start + found : notFound;
    }
    for (; at < size; ++at) {
        if (fits(static_cast<unsigned char>(line[at]))) {
            return at;
        }
    }
    return notFound;
}

// A window is short: its characters other than blanks are kept on the stack.
constexpr std::size_t shortPart = shortCopy;

// The characters of part other than blanks: part itself when its blanks all
// come at its end, as they mostly do, or else copied into kept. The common
// case is told from the blank marks of a copy in two words, without a loop.
std::string_view withoutBlanks(std::string_view part, std::string_view line,
                               char (&kept)[shortPart])
{
    constexpr std::size_t wordSize = sizeof(std::uint64_t);
    const std::size_t size = part.size();
    if constexpr (std::endian::native == std::endian::little) {
        // Masks of the first k bytes, k from 0 to 8.
        static constexpr std::array<std::uint64_t, wordSize + 1> firstBytes = [] {
            std::array<std::uint64_t, wordSize + 1> masks{};
            for (std::size_t k = 1; k <= wordSize; ++k) {
                masks[k] = (masks[k - 1] << 8) | 0xFF;
            }
            return masks;
        }();
        // The words are read from the line itself when it reaches that far:
        // a copy just written would be read back before it has settled.
        char padded[shortPart] = {};
        // part lies in line.
        const auto offset = static_cast<std::size_t>(part.data() - line.data());
        const bool inLine = offset + shortPart <= line.size();
        const char* const words = inLine ? part.data() : padded;
        if (!inLine) {
            copyShortBytes(padded, part.data(), size);
        }
        if (size <= wordSize) {
            // A report-and-serial window: one word.
            const std::uint64_t blanks = bytesEqual(loadWord(words), ' ') & firstBytes[size];
            const std::size_t leading =
                std::min(static_cast<std::size_t>(std::countr_zero(blanks)) / 8, size);
            if (blanks == (highBitOfEveryByte & firstBytes[size] & ~firstBytes[leading])) {
                return part.substr(0, leading);
            }
        } else {
            const std::size_t size0 = std::min(size, wordSize);
            const std::size_t size1 = size - size0;
            const std::uint64_t blanks0 = bytesEqual(loadWord(words), ' ') & firstBytes[size0];
            const std::uint64_t blanks1 =
                bytesEqual(loadWord(words + wordSize), ' ') & firstBytes[size1];
            // countr_zero of no mark at all is 64, eight bytes.
            const auto blank0 = static_cast<std::size_t>(std::countr_zero(blanks0)) / 8;
            const auto blank1 = static_cast<std::size_t>(std::countr_zero(blanks1)) / 8;
            const std::size_t leading =
                std::min(blank0 < wordSize ? blank0 : wordSize + blank1, size);
            const std::size_t from0 = std::min(leading, wordSize);
            const std::size_t from1 = leading - from0;
            const std::uint64_t trailing0 =
                highBitOfEveryByte & firstBytes[size0] & ~firstBytes[from0];
            const std::uint64_t trailing1 =
                highBitOfEveryByte & firstBytes[size1] & ~firstBytes[from1];
            if (blanks0 == trailing0 && blanks1 == trailing1) {
                return part.substr(0, leading);
            }
        }
    }
    std::size_t length = 0;
    for (const char c : part) {
        kept[length] = c;
        length += c != ' ' ? 1 : 0;
    }
    return {kept, length};
}

void assignWithoutBlanks(FieldText& field, std::string_view part, std::string_view line)
{
    if (part.size() > shortPart) {
        field.assign(removeBlanks(Text(part)));
        return;
    }
    char kept[shortPart];
    field.assign(withoutBlanks(part, line, kept));
}

// The serial as a number text: digits alone give the number without its
// leading zeros, as the number conversions would; anything else goes
// through them.
void assignSerial(FieldText& serial, std::string_view part)
{
    std::size_t firstNonZero = 0;
    while (firstNonZero < part.size() && part[firstNonZero] == '0') {
        ++firstNonZero;
    }
    for (std::size_t k = firstNonZero; k < part.size(); ++k) {
        if (!isDigit(static_cast<unsigned char>(part[k]))) {
            serial.assign(writtenNumberText(textToNumber(Text(part))));
            return;
        }
    }
    if (firstNonZero == part.size()) {
        serial.assign("0", 1);
    } else {
        serial.assign(part.data() + firstNonZero, part.size() - firstNonZero);
    }
}

// How long the report and the serial of a window are, from its length without
// blanks and its third character; fewer than five characters overlap.
struct SplitLengths {
    std::size_t report;
    std::size_t serial;
};

SplitLengths splitLengths(std::size_t length, char third)
{
    if (length == 7) {
        return {3, 4};
    }
    if (length >= 3 && third == '9') {
        return {3, 3};
    }
    return {2, length == 6 ? 4U : 3U};
}

// The usual window in one word: seven bytes that lie in the line with one
// more after them, blanks only at its end, and a serial of digits. Assigns
// nothing and gives false for any other window.
bool splitWindowAsWord(std::string_view window, std::string_view line, FieldText& report,
                       FieldText& serial)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::size_t wordSize = sizeof(std::uint64_t);
        const auto offset = static_cast<std::size_t>(window.data() - line.data());
        if (window.size() != reportSerialWindow || offset + wordSize > line.size()) {
            return false;
        }
        // The high bit of each of the first count bytes.
        const auto firstMarks = [](std::size_t count) {
            return count >= wordSize ? highBitOfEveryByte
                                     : highBitOfEveryByte & ((std::uint64_t{1} << (8 * count)) - 1);
        };
        const std::uint64_t word = loadWord(window.data());
        const std::uint64_t blanks = bytesEqual(word, ' ') & firstMarks(reportSerialWindow);
        const std::size_t length =
            std::min(static_cast<std::size_t>(std::countr_zero(blanks)) / 8, reportSerialWindow);
        if (blanks != (firstMarks(reportSerialWindow) & ~firstMarks(length))) {
            return false;
        }
        const SplitLengths lengths = splitLengths(length, window[2]);
        const std::size_t reportLength = std::min(length, lengths.report);
        const std::size_t serialCount = std::min(length, lengths.serial);
        const std::size_t serialFrom = length - serialCount;
        const std::uint64_t serialWord = word >> (8 * serialFrom);
        const std::uint64_t inSerial = firstMarks(serialCount);
        const std::uint64_t notDigits =
            (bytesBelow(serialWord, '0') | ~bytesBelow(serialWord, '9' + 1)) & inSerial;
        if (notDigits != 0) {
            return false;
        }
        // Leading zeros go, as the number conversions would drop them.
        const std::uint64_t zeros = bytesEqual(serialWord, '0') & inSerial;
        const std::size_t leadingZeros =
            static_cast<std::size_t>(std::countr_zero(~zeros & inSerial)) / 8;
        report.assign(window.data(), reportLength);
        if (leadingZeros >= serialCount) {
            serial.assign("0", 1);
        } else {
            serial.assign(window.data() + serialFrom + leadingZeros, serialCount - leadingZeros);
        }
        return true;
    }
    return false;
}

void splitWindow(std::string_view window, std::string_view line, FieldText& report,
                 FieldText& serial)
{
    if (splitWindowAsWord(window, line, report, serial)) {
        return;
    }
    char kept[shortPart];
    Text longCompact;
    std::string_view compact;
    if (window.size() > shortPart) {
        longCompact = removeBlanks(Text(window));
        compact = longCompact;
    } else {
        compact = withoutBlanks(window, line, kept);
    }
    const std::size_t length = compact.size();
    const SplitLengths lengths = splitLengths(length, length >= 3 ? compact[2] : '\0');
    report.assign(compact.data(), std::min(length, lengths.report));
    assignSerial(serial, compact.substr(length - std::min(length, lengths.serial)));
}

// The fields in record order: a line that fails at one of them leaves it and
// those after it empty.
constexpr FieldText QsoFields::*fieldOrder[] = {
    &QsoFields::qsoDate,        &QsoFields::qsoTime,        &QsoFields::contactCall,
    &QsoFields::reportSent,     &QsoFields::serialSent,     &QsoFields::reportReceived,
    &QsoFields::serialReceived, &QsoFields::contactLocator, &QsoFields::distanceText,
    &QsoFields::bearingText,
};

enum FieldIndex : std::size_t {
    dateField = 0,
    timeField = 1,
    callField = 2,
    givenFields = 3,
    receivedFields = 5,
    locatorField = 7,
    distanceFields = 8,
};

void stopAt(QsoLineResult& result, const char* message, std::size_t firstUnreached)
{
    result.message = message;
    for (std::size_t k = firstUnreached; k < std::size(fieldOrder); ++k) {
        (result.fields.*fieldOrder[k]).clear();
    }
}

// The own locator is looked at first; when it is rejected, the contact's is not.
Text rejectedLocatorMessage(const Text& ownLocator, std::string_view contactLocator)
{
    const bool ownRejected = locatorError(ownLocator) != 0;
    return (ownRejected ? "Fehler: eigener Locator " + ownLocator
                        : "Fehler: Locator " + Text(contactLocator)) +
           " ung\201ltig, Entfernung und Richtung 0";
}

}  // namespace

ReportSerial splitReportSerial(const Text& window)
{
    FieldText report;
    FieldText serial;
    splitWindow(window, window, report, serial);
    return {report.text(), serial.text()};
}

QsoLineResult parseQsoLine(const Text& lineText, const Text& ownLocator,
                           DistanceState& distanceState)
{
    QsoLineResult result;
    parseQsoLine(std::string_view(lineText), ownLocator, distanceState, result);
    return result;
}

void parseQsoLine(std::string_view line, const Text& ownLocator, DistanceState& distanceState,
                  QsoLineResult& result)
{
    QsoFields& fields = result.fields;
    result.complete = false;
    result.message.clear();
    result.locatorMessage.clear();
    result.recognised =
        line.size() >= shortestContactLine && isDigit(static_cast<unsigned char>(line[0]));
    if (!result.recognised) {
        stopAt(result, "", dateField);
        return;
    }
    // Byte by byte into the field: a copy through a buffer just written would
    // be read back before the writes have settled.
    char* date = fields.qsoDate.overwrite(8);
    for (const std::size_t from : {6, 7, 8, 9, 3, 4, 0, 1}) {
        *date++ = line[from];
    }

    // Every separator cuts the time anew, so the last one of the line decides.
    std::size_t at = lastTimeSeparator(line);
    if (at == notFound) {
        stopAt(result, "Fehler: UTC nicht gefunden", timeField);
        return;
    }
    const std::string_view minutes = partOf(line, at + 1, 2);
    char* const time = fields.qsoTime.overwrite(2 + minutes.size());
    time[0] = line[at - 2];
    time[1] = line[at - 1];
    std::copy(minutes.begin(), minutes.end(), time + 2);
    std::size_t next = at + 3;

    at = findFirst(line, next, isCallCharacter);
    if (at == notFound) {
        stopAt(result, "Fehler: kein call gefunden", callField);
        return;
    }
    assignWithoutBlanks(fields.contactCall, partOf(line, at, callWindow), line);
    // The character right after the call window is never looked at.
    next = at + callWindow + 1;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        stopAt(result, "Fehler: kein rst+Nr. gegeben gefunden", givenFields);
        return;
    }
    splitWindow(partOf(line, at, reportSerialWindow), line, fields.reportSent, fields.serialSent);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        stopAt(result, "Fehler: kein rst+Nr. erhalten gefunden", receivedFields);
        return;
    }
    splitWindow(partOf(line, at, reportSerialWindow), line, fields.reportReceived,
                fields.serialReceived);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isLocatorStart);
    if (at == notFound) {
        stopAt(result, "Fehler: keinen Locator gefunden", locatorField);
        return;
    }
    const std::string_view locator = partOf(line, at, locatorWidth);
    fields.contactLocator.assign(locator);
    next = at + locatorWidth;

    // The distance column only has to be there; its digits are not read.
    if (findFirst(line, next, isDigit) == notFound) {
        stopAt(result, "Fehler: kein QRB gefunden", distanceFields);
        return;
    }
    if (!computeDistanceBearing(ownLocator, fields.contactLocator, distanceState,
                                fields.distanceText, fields.bearingText)) {
        result.locatorMessage = rejectedLocatorMessage(ownLocator, fields.contactLocator);
    }
    result.complete = true;
}

}  // namespace meridox
