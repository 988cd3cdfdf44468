#include "geo/distance_bearing.hpp"

#include <cmath>

#include "common/number_conversion.hpp"
#include "common/text_operations.hpp"
#include "geo/locator.hpp"

namespace meridox {

namespace {

// Every intermediate is held in single precision, but each expression is
// worked out in extended precision from the stored values; a value therefore
// passes through float exactly once per assignment.
using Wide = long double;

constexpr Wide earthRadiusKm = 6368;

float toRadians(float degrees)
{
    // Divide first, then multiply: the other order rounds differently.
    return static_cast<float>(Wide{degrees} / 180 * piValue);
}

Text wholeNumberText(float value)
{
    return removeBlanks(numberToText(value));
}

}  // namespace

DistanceBearing computeDistanceBearing(const Text& ownLocator, const Text& contactLocator,
                                       DistanceState& state)
{
    DistanceBearing result;
    state.bearingValue = 0;

    const LocatorPosition own = locatorToDegrees(ownLocator);
    if (own.locatorError != 0) {
        // A rejected locator delivers the distance of the previous contact.
        result.distanceText = wholeNumberText(state.distanceValue);
        result.bearingText = wholeNumberText(state.bearingValue);
        return result;
    }
    const float ownLonRad = toRadians(own.longitudeDeg);
    const float ownLatRad = toRadians(own.latitudeDeg);

    const LocatorPosition contact = locatorToDegrees(contactLocator);
    if (contact.locatorError != 0) {
        result.distanceText = wholeNumberText(state.distanceValue);
        result.bearingText = wholeNumberText(state.bearingValue);
        return result;
    }
    const float contactLonRad = toRadians(contact.longitudeDeg);
    const float contactLatRad = toRadians(contact.latitudeDeg);

    const Wide lonDifference = std::fabs(Wide{ownLonRad} - contactLonRad);
    const float cosAngle = static_cast<float>(
        std::cos(Wide{ownLatRad}) * std::cos(lonDifference) * std::cos(Wide{contactLatRad}) +
        std::sin(Wide{contactLatRad}) * std::sin(Wide{ownLatRad}));

    // The arc cosine is taken through the arc tangent; at cosAngle = +-1 the root
    // or the division fails, and the angle then stays 0.
    float centralAngle = 0;
    const Wide cosComplement = 1 - Wide{cosAngle} * cosAngle;
    if (cosComplement > 0) {
        centralAngle = static_cast<float>(
            -1 * std::atan(Wide{cosAngle} / std::sqrt(cosComplement)) + Wide{piValue} / 2);
    }

    const auto rawDistance = static_cast<float>(earthRadiusKm * centralAngle);

    float sinBearing = 0;
    const Wide sinCentral = std::sin(Wide{centralAngle});
    if (sinCentral != 0) {
        sinBearing = static_cast<float>(std::sin(lonDifference) * std::cos(Wide{contactLatRad}) /
                                        sinCentral);
    }

    // Rounding can push sinBearing to 1 or beyond; the bearing then stays 0.
    float bearingValue = 0;
    const Wide sinComplement = 1 - Wide{sinBearing} * sinBearing;
    if (sinComplement > 0) {
        bearingValue = static_cast<float>(
            180 * std::atan(Wide{sinBearing} / std::sqrt(sinComplement)) / piValue);
    }

    // The quadrant comes from comparing the stored radians, not from the course.
    if (ownLonRad < contactLonRad && ownLatRad > contactLatRad) {
        bearingValue = static_cast<float>(180 - Wide{bearingValue});
    }
    if (ownLonRad >= contactLonRad && ownLatRad >= contactLatRad) {
        bearingValue = static_cast<float>(Wide{bearingValue} + 180);
    }
    if (ownLonRad > contactLonRad && ownLatRad < contactLatRad) {
        bearingValue = static_cast<float>(360 - Wide{bearingValue});
    }
    if (bearingValue >= 360) {
        bearingValue = static_cast<float>(Wide{bearingValue} - 360);
    }

    // Adding a half before rounding sends any fraction up to the next kilometre.
    state.distanceValue = static_cast<float>(0.5L + rawDistance);
    state.distanceValue = roundHalfEven(state.distanceValue);
    state.bearingValue = roundHalfEven(bearingValue);

    result.distanceText = wholeNumberText(state.distanceValue);
    result.bearingText = wholeNumberText(state.bearingValue);
    result.cosAngle = cosAngle;
    result.centralAngle = centralAngle;
    result.rawDistance = rawDistance;
    result.sinBearing = sinBearing;
    result.completed = true;
    return result;
}

}  // namespace meridox
