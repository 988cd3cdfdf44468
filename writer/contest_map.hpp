#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.hpp"

namespace meridox {

// The own station, its texts in code page 437.
struct MapStation {
    std::string_view call;
    std::string_view locator;
    char group = 0;  // the scoring group letter
    std::string_view firstDate;
};

// A valid contact: the rule's km and the true course in degrees from north.
struct MapContact {
    Text call;
    Text locator;
    double km = 0;
    double bearingDeg = 0;
};

// The contacts around the own locator as an SVG 1.1 document of 800 x 800
// in UTF-8: an azimuthal equidistant view with distance rings at a round
// step that reaches the farthest contact, bearing lines every 30 degrees, a
// dot with a title for each contact, the best DX labelled and a heading
// with the station and its score by the rule. Nothing outside the document
// is referred to.
[[nodiscard]] std::string contestMapSvg(const MapStation& station,
                                        const std::vector<MapContact>& contacts,
                                        const std::optional<MapContact>& odx);

}  // namespace meridox
