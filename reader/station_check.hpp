#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The "Fehler: " line for an own call or locator that the target header
// cannot take: it has no quoting, so a ";" or a line end would corrupt it,
// and a control byte has no place in it. Empty when both fit.
[[nodiscard]] std::string_view stationFault(const Text& ownCall, const Text& ownLocator);

}  // namespace meridox
