#include "reader/qso_line_parser.hpp"

#include <algorithm>
#include <cstddef>

#include "reader/contact_rules.hpp"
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

// Report and serial from a window of the line; plain: it is known to hold
// no control byte.
void splitWindow(std::string_view window, FieldText& report, FieldText& serial, bool plain)
{
    char kept[reportSerialWindow];
    splitReportSerial(withoutBlanks(window, kept), plain, report, serial);
}

// A line that fails at a field step keeps the fields before it; the later
// ones stay empty.
QsoLineResult stopAt(QsoLineResult& result, std::string_view message)
{
    result.message = message;
    return result;
}

}  // namespace

QsoLineResult parseQsoLine(std::string_view line)
{
    QsoLineResult result;
    QsoFields& fields = result.contact;
    result.recognised = line.size() >= shortestContactLine && isDigit(line[0]);
    if (!result.recognised) {
        return result;
    }
    fields.fromPrintableAscii = isPrintableAsciiWithoutSemicolon(line);
    // Year, month and day from the places of dd.mm.yyyy, whatever they hold.
    char* date = fields.qsoDate.overwrite(8);
    for (const std::size_t from : {6, 7, 8, 9, 3, 4, 0, 1}) {
        *date++ = line[from];
    }

    std::size_t at = lastTimeSeparator(line);
    if (at == notFound) {
        return stopAt(result, noTimeMessage);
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
        return stopAt(result, noCallMessage);
    }
    // A window of 13 bytes always fits.
    takeCall(textWindow(line, at, callWindow), fields.contactCall);
    // The character right after the call window is never looked at.
    next = at + callWindow + 1;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        return stopAt(result, noGivenMessage);
    }
    splitWindow(textWindow(line, at, reportSerialWindow), fields.reportSent, fields.serialSent,
                fields.fromPrintableAscii);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        return stopAt(result, noReceivedMessage);
    }
    splitWindow(textWindow(line, at, reportSerialWindow), fields.reportReceived,
                fields.serialReceived, fields.fromPrintableAscii);
    next = at + reportSerialWindow;

    at = findFirst(line, next, isLocatorStart);
    if (at == notFound) {
        return stopAt(result, noLocatorMessage);
    }
    const std::string_view locator = textWindow(line, at, locatorWidth);
    fields.contactLocator.assign(locator);
    next = at + locatorWidth;

    // The distance column only has to be there; its digits are not read.
    at = findFirst(line, next, isDigit);
    if (at == notFound) {
        return stopAt(result, "Fehler: kein QRB gefunden");
    }
    result.distanceColumn = line.substr(at);
    result.complete = true;
    return result;
}

}  // namespace meridox
