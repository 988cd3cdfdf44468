#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The single nearest to 3.141592654, used wherever the geometry needs pi.
inline constexpr float piValue = 3.141592654F;

// Centre of the sub-square that a six-character Maidenhead locator names.
// Longitudes run from 20 to 380: fields A to J carry 360 more.
struct LocatorPosition {
    float longitudeDeg = 0;
    float latitudeDeg = 0;
    // 0 valid, 1 length not 6, 2 a character outside its class.
    int locatorError = 0;
};

// The locatorError that locatorToDegrees gives, without the position.
[[nodiscard]] int locatorError(std::string_view locatorText);

[[nodiscard]] LocatorPosition locatorToDegrees(std::string_view locatorText);

// A four-character locator (field and square) whose characters are in their
// classes.
[[nodiscard]] bool isSquareLocator(std::string_view locatorText);

// The centre of the square that a four-character locator names: the
// sub-square terms become 1 degree of longitude and 0.5 of latitude.
[[nodiscard]] LocatorPosition squareCentreToDegrees(std::string_view locatorText);

}  // namespace meridox
