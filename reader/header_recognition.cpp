#include "reader/header_recognition.hpp"

#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr int callWindow = 14;
constexpr int locatorWidth = 6;

bool isLabelEnd(int code)
{
    return code == ':' || code == '.';
}

// Position of the first ":" or "." from start on, 0 when there is none.
int findLabelEnd(const Text& lineText, int start, int lineLength)
{
    for (int position = start; position <= lineLength; ++position) {
        if (isLabelEnd(charCode(midPart(lineText, position, 1)))) {
            return position;
        }
    }
    return 0;
}

}  // namespace

HeaderRecognition recogniseHeaderLine(const Text& lineText)
{
    HeaderRecognition result;
    if (lineText.empty()) {
        return result;
    }
    const int first = charCode(lineText);
    if (first >= '0' && first <= '9') {
        return result;
    }
    const int lineLength = textLength(lineText);

    const int callEnd = findLabelEnd(lineText, 1, lineLength);
    if (callEnd == 0) {
        result.message = "Fehler: Mein Rufzeichen nicht gefunden";
        return result;
    }
    result.ownCall = removeBlanks(midPart(lineText, callEnd + 1, callWindow));

    const int locatorEnd = findLabelEnd(lineText, callEnd + callWindow + 1, lineLength);
    if (locatorEnd == 0) {
        result.message = "Fehler: keinen eigenen Locator gefunden";
        return result;
    }
    result.ownLocator = midPart(lineText, locatorEnd + 2, locatorWidth);

    if (findLabelEnd(lineText, locatorEnd + 8, lineLength) == 0) {
        result.message = "Fehler: keine Wertungsgruppe gefunden";
        return result;
    }

    // Either would reach the target header unquoted and corrupt it.
    if (breaksRecord(result.ownCall) || breaksRecord(result.ownLocator)) {
        result.message = "Fehler: Rufzeichen oder Locator mit ; oder Zeilenende";
        return result;
    }
    if (holdsControlByte(result.ownCall) || holdsControlByte(result.ownLocator)) {
        result.message = "Fehler: Rufzeichen oder Locator mit Steuerzeichen";
        return result;
    }
    result.recognised = true;
    return result;
}

}  // namespace meridox
