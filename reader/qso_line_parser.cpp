#include "reader/qso_line_parser.hpp"

#include <algorithm>
#include <cstddef>

#include "text/character_classes.hpp"
#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"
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

// The classes of the column searches, besides isDigit.
bool isSmallLetter(char code)
{
    return code >= 'a' && code <= 'z';
}

// A call typed in small letters is still a call: it starts the window too.
bool isCallCharacter(char code)
{
    return isDigit(code) || (code >= 'A' && code <= 'Z') || isSmallLetter(code);
}

bool isLocatorStart(char code)
{
    return code >= 'A' && code <= 'X';
}

bool isTimeSeparator(char code)
{
    return code == ':' || code == '.';
}

// Index of the first character from first on that fits, notFound when none
// does; a start past the end finds nothing.
template <typename Fits>
std::size_t findFirst(std::string_view line, std::size_t first, Fits fits)
{
    for (std::size_t at = first; at < line.size(); ++at) {
        if (fits(line[at])) {
            return at;
        }
    }
    return notFound;
}

// Whether text holds a time separator; without an early exit the compiler
// takes many bytes a step.
bool holdsTimeSeparator(std::string_view text)
{
    unsigned char found = 0;
    for (const char c : text) {
        found |= static_cast<unsigned char>(isTimeSeparator(c));
    }
    return found != 0;
}

// Every separator from timeScanStart on cuts the time anew, so the last one
// decides: its index, notFound when there is none. Mostly the first one is
// also the last.
std::size_t lastTimeSeparator(std::string_view line)
{
    const std::size_t first = findFirst(line, timeScanStart, isTimeSeparator);
    if (first == notFound || !holdsTimeSeparator(line.substr(first + 1))) {
        return first;
    }
    std::size_t at = line.size() - 1;
    while (!isTimeSeparator(line[at])) {
        --at;
    }
    return at;
}

// The characters of a window other than blanks, copied into kept, which has
// room for the whole window.
std::string_view withoutBlanks(std::string_view window, char* kept)
{
    const char* const end = std::remove_copy(window.begin(), window.end(), kept, ' ');
    return {kept, static_cast<std::size_t>(end - kept)};
}

// The call as the data file wants it: a to z as capitals, every other byte
// (code page 437 letters too) as it stands.
void capitalise(char* call, std::size_t length)
{
    for (std::size_t k = 0; k < length; ++k) {
        if (isSmallLetter(call[k])) {
            call[k] = static_cast<char>(call[k] - 'a' + 'A');
        }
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

// Report and serial from a window without its blanks; plain: the window is
// known to hold no control byte.
void splitCompact(std::string_view compact, FieldText& report, FieldText& serial, bool plain)
{
    const std::size_t length = compact.size();
    const SplitLengths lengths = splitLengths(length, length >= 3 ? compact[2] : '\0');
    report.assign(compact.substr(0, lengths.report));
    // The serial as a number text, as the number conversions give it: without
    // leading zeros, 0 for a serial that is no number. A control byte would
    // vanish into the number: kept, so that the record is refused for it
    // rather than written with another serial.
    const std::string_view serialPart = compact.substr(length - std::min(length, lengths.serial));
    if (!plain && holdsControlByte(serialPart)) {
        serial.assign(serialPart);
    } else {
        writtenNumberOfText(serialPart, serial);
    }
}

// A report-and-serial window of the line.
void splitWindow(std::string_view window, FieldText& report, FieldText& serial, bool plain)
{
    char kept[reportSerialWindow];
    splitCompact(withoutBlanks(window, kept), report, serial, plain);
}

// A line that fails at a field step keeps the fields before it; the later
// ones stay empty.
QsoLineResult stopAt(QsoLineResult& result, const char* message)
{
    result.message = message;
    return result;
}

}  // namespace

ReportSerial splitReportSerial(const Text& window)
{
    FieldText report;
    FieldText serial;
    splitCompact(removeBlanks(window), report, serial, false);
    return {report.text(), serial.text()};
}

QsoLineResult parseQsoLine(std::string_view line)
{
    QsoLineResult result;
    QsoFields& fields = result.contact;
    result.recognised = line.size() >= shortestContactLine && isDigit(line[0]);
    if (!result.recognised) {
        return result;
    }
    fields.fromPlainLine = isPlainLine(line);
    // Year, month and day from the places of dd.mm.yyyy, whatever they hold.
    char* date = fields.qsoDate.overwrite(8);
    for (const std::size_t from : {6, 7, 8, 9, 3, 4, 0, 1}) {
        *date++ = line[from];
    }

    std::size_t at = lastTimeSeparator(line);
    if (at == notFound) {
        return stopAt(result, "Fehler: UTC nicht gefunden");
    }
    const std::string_view minutes = textWindow(line, at + 1, 2);
    char* const time = fields.qsoTime.overwrite(2 + minutes.size());
    time[0] = line[at - 2];
    time[1] = line[at - 1];
    for (std::size_t k = 0; k < minutes.size(); ++k) {
        time[2 + k] = minutes[k];
    }
    std::size_t next = at + 3;

    at = findFirst(line, next, isCallCharacter);
    if (at == notFound) {
        return stopAt(result, "Fehler: kein call gefunden");
    }
    char call[callWindow];
    const std::string_view callText = withoutBlanks(textWindow(line, at, callWindow), call);
    capitalise(call, callText.size());
    fields.contactCall.assign(callText);
    // The character right after the call window is never looked at.
    next = at + callWindow + 1;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        return stopAt(result, "Fehler: kein rst+Nr. gegeben gefunden");
    }
    splitWindow(textWindow(line, at, reportSerialWindow), fields.reportSent, fields.serialSent,
                fields.fromPlainLine);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        return stopAt(result, "Fehler: kein rst+Nr. erhalten gefunden");
    }
    splitWindow(textWindow(line, at, reportSerialWindow), fields.reportReceived,
                fields.serialReceived, fields.fromPlainLine);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isLocatorStart);
    if (at == notFound) {
        return stopAt(result, "Fehler: keinen Locator gefunden");
    }
    const std::string_view locator = textWindow(line, at, locatorWidth);
    fields.contactLocator.assign(locator);
    next = at + locatorWidth;

    // The distance column only has to be there; its digits are not read.
    if (findFirst(line, next, isDigit) == notFound) {
        return stopAt(result, "Fehler: kein QRB gefunden");
    }
    result.complete = true;
    return result;
}

}  // namespace meridox
