#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

struct HeaderRecognition {
    bool recognised = false;
    Text ownCall;
    Text ownLocator;
    // One console line ("Fehler: ..."), or empty when the item is passed over silently.
    std::string_view message;
};

// Looks for own call sign, own locator and scoring-group label in one item.
[[nodiscard]] HeaderRecognition recogniseHeaderLine(std::string_view lineText);

// The number after the first "Wertungsgruppe:" of a column log's start (its
// DARC group), blanks before it passed over; nothing when there is none.
[[nodiscard]] std::optional<int> darcGroupOfHeader(std::string_view start) noexcept;

}  // namespace meridox
