#include "reader/qso_line_parser.hpp"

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

int codeAtPosition(const Text& lineText, int position)
{
    return charCode(midPart(lineText, position, 1));
}

// Position of the first character from start on that fits, 0 when none does.
template <typename Fits>
int findFirst(const Text& lineText, int start, Fits fits)
{
    const int lineLength = textLength(lineText);
    for (int position = start; position <= lineLength; ++position) {
        if (fits(codeAtPosition(lineText, position))) {
            return position;
        }
    }
    return 0;
}

}  // namespace

ReportSerial splitReportSerial(const Text& window)
{
    const Text compact = removeBlanks(window);
    const int length = textLength(compact);
    Text serialText;
    ReportSerial result;
    if (length == 7) {
        result.report = leftPart(compact, 3);
        serialText = rightPart(compact, 4);
    } else if (midPart(compact, 3, 1) == "9") {
        result.report = leftPart(compact, 3);
        serialText = rightPart(compact, 3);
    } else {
        result.report = leftPart(compact, 2);
        serialText = rightPart(compact, length == 6 ? 4 : 3);
    }
    result.serial = removeBlanks(numberToText(textToNumber(serialText)));
    return result;
}

QsoLineResult parseQsoLine(const Text& lineText, const Text& ownLocator,
                           DistanceState& distanceState)
{
    QsoLineResult result;
    if (textLength(lineText) < shortestContactLine || !isDigit(charCode(lineText))) {
        return result;
    }
    result.recognised = true;
    QsoFields& fields = result.fields;
    fields.qsoDate = midPart(lineText, 7, 4) + midPart(lineText, 4, 2) + midPart(lineText, 1, 2);

    // Every separator cuts the time anew, so the last one of the line decides.
    int next = 0;
    const int lineLength = textLength(lineText);
    for (int position = timeScanStart; position <= lineLength; ++position) {
        if (isTimeSeparator(codeAtPosition(lineText, position))) {
            fields.qsoTime =
                midPart(lineText, position - 2, 2) + midPart(lineText, position + 1, 2);
            next = position + 3;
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
    fields.contactCall = removeBlanks(midPart(lineText, position, callWindow));
    // The character right after the call window is never looked at.
    next = position + callWindow + 1;

    position = findFirst(lineText, next, isDigit);
    if (position == 0) {
        result.message = "Fehler: kein rst+Nr. gegeben gefunden";
        return result;
    }
    const ReportSerial given = splitReportSerial(midPart(lineText, position, reportSerialWindow));
    fields.reportSent = given.report;
    fields.serialSent = given.serial;
    next = position + reportSerialWindow;

    position = findFirst(lineText, next, isDigit);
    if (position == 0) {
        result.message = "Fehler: kein rst+Nr. erhalten gefunden";
        return result;
    }
    const ReportSerial received =
        splitReportSerial(midPart(lineText, position, reportSerialWindow));
    fields.reportReceived = received.report;
    fields.serialReceived = received.serial;
    next = position + reportSerialWindow;

    position = findFirst(lineText, next, isLocatorStart);
    if (position == 0) {
        result.message = "Fehler: keinen Locator gefunden";
        return result;
    }
    fields.contactLocator = midPart(lineText, position, locatorWidth);
    next = position + locatorWidth;

    // The distance column only has to be there; its digits are not read.
    if (findFirst(lineText, next, isDigit) == 0) {
        result.message = "Fehler: kein QRB gefunden";
        return result;
    }
    const DistanceBearing distance =
        computeDistanceBearing(ownLocator, fields.contactLocator, distanceState);
    fields.distanceText = distance.distanceText;
    fields.bearingText = distance.bearingText;
    result.complete = true;
    return result;
}

}  // namespace meridox
