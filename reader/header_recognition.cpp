#include "reader/header_recognition.hpp"

#include <cstddef>

#include "reader/station_check.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t callWindow = 14;
constexpr std::size_t locatorWidth = 6;
constexpr std::size_t notFound = std::string_view::npos;
// A label ends in either.
constexpr std::string_view labelEnds = ":.";

}  // namespace

HeaderRecognition recogniseHeaderLine(std::string_view lineText)
{
    HeaderRecognition result;
    if (lineText.empty() || isDigit(lineText[0])) {
        return result;
    }

    const std::size_t callEnd = lineText.find_first_of(labelEnds);
    if (callEnd == notFound) {
        result.message = "Fehler: Mein Rufzeichen nicht gefunden";
        return result;
    }
    // The call window follows its label end; the locator label is looked for
    // after it, and the locator starts one character after its label end.
    result.ownCall = removeBlanks(Text(textWindow(lineText, callEnd + 1, callWindow)));

    const std::size_t locatorEnd = lineText.find_first_of(labelEnds, callEnd + 1 + callWindow);
    if (locatorEnd == notFound) {
        result.message = "Fehler: keinen eigenen Locator gefunden";
        return result;
    }
    result.ownLocator = textWindow(lineText, locatorEnd + 2, locatorWidth);

    if (lineText.find_first_of(labelEnds, locatorEnd + 2 + locatorWidth) == notFound) {
        result.message = "Fehler: keine Wertungsgruppe gefunden";
        return result;
    }

    result.message = stationFault(result.ownCall, result.ownLocator);
    result.recognised = result.message.empty();
    return result;
}

}  // namespace meridox
