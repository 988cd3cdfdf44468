#include "reader/header_recognition.hpp"

#include <algorithm>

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

std::optional<int> darcGroupOfHeader(std::string_view start) noexcept
{
    constexpr std::string_view label = "Wertungsgruppe:";
    const std::size_t at = start.find(label);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = start.substr(at + label.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    // More than two digits are no DARC group.
    if (digits == 0 || digits > 2) {
        return std::nullopt;
    }
    return valueOfDigits(rest.substr(0, digits));
}

}  // namespace meridox
