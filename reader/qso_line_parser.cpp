#include "reader/qso_line_parser.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/failure.hpp"
#include "common/number_conversion.hpp"
#include "common/text_operations.hpp"

namespace meridox {

namespace {

constexpr int shortestContactLine = 10;
constexpr int timeScanStart = 11;  // first position after a dd.mm.yyyy date
constexpr int callWindow = 13;
constexpr int reportSerialWindow = 7;
constexpr int locatorWidth = 6;

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

bool isCallCharacter(int code)
{
    return isDigit(code) || (code >= 'A' && code <= 'Z');
}

bool isLocatorStart(int code)
{
    return code >= 'A' && code <= 'X';
}

bool isTimeSeparator(int code)
{
    return code == ':' || code == '.';
}

// The code at a position counted from 1 that lies within the line, read in
// place: lines are scanned character by character, so no one-character
// texts are cut.
int codeAtPosition(const Text& lineText, int position)
{
    return codeAt(lineText, static_cast<std::size_t>(position - 1));
}

// What midPart(lineText, start, count) cuts, seen in place: the parts of
// a line are short and many, so none becomes a text of its own on the way.
[[noreturn]] void illegalArgument()
{
    throw Failure(failure::illegalArgument);
}

std::string_view partOf(const Text& lineText, int start, int count)
{
    if (start < 1 || count < 0) {
        illegalArgument();
    }
    const auto first = static_cast<std::size_t>(start - 1);
    if (first >= lineText.size()) {
        return {};
    }
    return std::string_view(lineText).substr(first, static_cast<std::size_t>(count));
}

// The parts one after the other, built with a single copy.
Text joined(std::string_view first, std::string_view second, std::string_view third = {})
{
    Text text(first.size() + second.size() + third.size(), ' ');
    auto out = std::copy(first.begin(), first.end(), text.begin());
    out = std::copy(second.begin(), second.end(), out);
    std::copy(third.begin(), third.end(), out);
    return text;
}

Text withoutBlanks(std::string_view part)
{
    constexpr std::size_t shortPart = 16;
    if (part.size() > shortPart) {
        return removeBlanks(Text(part));
    }
    char kept[shortPart];
    char* end = std::copy_if(part.begin(), part.end(), kept, [](char c) { return c != ' '; });
    return Text(kept, static_cast<std::size_t>(end - kept));
}

// Position of the first character from start on that fits, 0 when none does.
template <typename Fits>
int findFirst(const Text& lineText, int start, Fits fits)
{
    if (start < 1) {
        illegalArgument();
    }
    const int lineLength = static_cast<int>(lineText.size());
    for (int position = start; position <= lineLength; ++position) {
        if (fits(codeAtPosition(lineText, position))) {
            return position;
        }
    }
    return 0;
}

// The serial as a number text: digits alone give the number without its
// leading zeros, as the number conversions would; anything else goes
// through them.
Text serialText(std::string_view serial)
{
    if (!std::all_of(serial.begin(), serial.end(), [](char c) { return isDigit(c); })) {
        return writtenNumberText(textToNumber(Text(serial)));
    }
    const auto firstNonZero = serial.find_first_not_of('0');
    return firstNonZero == std::string_view::npos ? Text("0") : Text(serial.substr(firstNonZero));
}

ReportSerial splitWindow(std::string_view window)
{
    const Text compact = withoutBlanks(window);
    const std::size_t length = compact.size();
    std::size_t reportLength = 2;
    std::size_t serialLength = length == 6 ? 4 : 3;
    if (length == 7) {
        reportLength = 3;
        serialLength = 4;
    } else if (length >= 3 && compact[2] == '9') {
        reportLength = 3;
        serialLength = 3;
    }
    ReportSerial result;
    result.report.assign(compact, 0, reportLength);
    const std::size_t serialStart = length - std::min(length, serialLength);
    result.serial = serialText(std::string_view(compact).substr(serialStart));
    return result;
}

}  // namespace

ReportSerial splitReportSerial(const Text& window)
{
    return splitWindow(window);
}

QsoLineResult parseQsoLine(const Text& lineText, const Text& ownLocator,
                           DistanceState& distanceState)
{
    QsoLineResult result;
    if (textLength(lineText) < shortestContactLine || !isDigit(codeAtPosition(lineText, 1))) {
        return result;
    }
    result.recognised = true;
    QsoFields& fields = result.fields;
    fields.qsoDate = joined(partOf(lineText, 7, 4), partOf(lineText, 4, 2), partOf(lineText, 1, 2));

    // Every separator cuts the time anew, so the last one of the line decides.
    int next = 0;
    const int lineLength = textLength(lineText);
    const char* const line = lineText.data();
    for (int position = lineLength; position >= timeScanStart; --position) {
        if (isTimeSeparator(line[position - 1])) {
            fields.qsoTime =
                joined(partOf(lineText, position - 2, 2), partOf(lineText, position + 1, 2));
            next = position + 3;
            break;
        }
    }
    if (next == 0) {
        result.message = "Fehler: UTC nicht gefunden";
        return result;
    }

    int position = findFirst(lineText, next, isCallCharacter);
    if (position == 0) {
        result.message = "Fehler: kein call gefunden";
        return result;
    }
    fields.contactCall = withoutBlanks(partOf(lineText, position, callWindow));
    // The character right after the call window is never looked at.
    next = position + callWindow + 1;

    position = findFirst(lineText, next, isDigit);
    if (position == 0) {
        result.message = "Fehler: kein rst+Nr. gegeben gefunden";
        return result;
    }
    ReportSerial given = splitWindow(partOf(lineText, position, reportSerialWindow));
    fields.reportSent = std::move(given.report);
    fields.serialSent = std::move(given.serial);
    next = position + reportSerialWindow;

    position = findFirst(lineText, next, isDigit);
    if (position == 0) {
        result.message = "Fehler: kein rst+Nr. erhalten gefunden";
        return result;
    }
    ReportSerial received = splitWindow(partOf(lineText, position, reportSerialWindow));
    fields.reportReceived = std::move(received.report);
    fields.serialReceived = std::move(received.serial);
    next = position + reportSerialWindow;

    position = findFirst(lineText, next, isLocatorStart);
    if (position == 0) {
        result.message = "Fehler: keinen Locator gefunden";
        return result;
    }
    fields.contactLocator = partOf(lineText, position, locatorWidth);
    next = position + locatorWidth;

    // The distance column only has to be there; its digits are not read.
    if (findFirst(lineText, next, isDigit) == 0) {
        result.message = "Fehler: kein QRB gefunden";
        return result;
    }
    DistanceBearing distance =
        computeDistanceBearing(ownLocator, fields.contactLocator, distanceState);
    fields.distanceText = std::move(distance.distanceText);
    fields.bearingText = std::move(distance.bearingText);
    result.complete = true;
    return result;
}

}  // namespace meridox
