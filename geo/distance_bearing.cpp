#include "geo/distance_bearing.hpp"

#include <cmath>
#include <cstring>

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

// The place of a valid locator's column or row: its letters folded to
// capitals, its digit, its sub-square letter.
std::size_t letterIndex(char letter, int lastCapital)
{
    int code = static_cast<unsigned char>(letter);
    if (code > lastCapital) {
        code -= 'a' - 'A';
    }
    return static_cast<std::size_t>(code - 'A');
}

std::size_t placeOf(char field, char square, char subSquare)
{
    constexpr std::size_t squares = 10;
    constexpr std::size_t subSquares = 24;
    return (letterIndex(field, 'R') * squares + static_cast<std::size_t>(square - '0')) *
               subSquares +
           letterIndex(subSquare, 'X');
}

}  // namespace

SineCosineMemo::Pair SineCosineMemo::lookup(std::size_t place, long double angle)
{
    if (place >= places) {
        return {std::sin(angle), std::cos(angle)};
    }
    if (slots_.empty()) {
        slots_.resize(places);
    }
    Slot& slot = slots_[place];
    if (!slot.filled) {
        slot = {true, {std::sin(angle), std::cos(angle)}};
    }
    return slot.pair;
}

namespace {

struct Intermediates {
    float cosAngle = 0;
    float centralAngle = 0;
    float rawDistance = 0;
    float sinBearing = 0;
};

// Leaves the numbers to write in state.distanceValue and state.bearingValue;
// false when a locator was rejected.
bool computeValues(const Text& ownLocator, std::string_view contactLocator, DistanceState& state,
                   Intermediates& steps)
{
    state.bearingValue = 0;

    OwnLocatorEnd& own = state.own;
    if (!own.known || own.locator != ownLocator) {
        const LocatorPosition position = locatorToDegrees(ownLocator);
        own.locator = ownLocator;
        own.known = true;
        own.valid = position.locatorError == 0;
        own.longitudeRad = toRadians(position.longitudeDeg);
        own.latitudeRad = toRadians(position.latitudeDeg);
        own.sinLatitude = std::sin(Wide{own.latitudeRad});
        own.cosLatitude = std::cos(Wide{own.latitudeRad});
        state.longitudeGaps.clear();
    }
    if (!own.valid) {
        // A rejected locator delivers the distance of the previous contact.
        return false;
    }
    const float ownLonRad = own.longitudeRad;
    const float ownLatRad = own.latitudeRad;

    const LocatorPosition contact = locatorToDegrees(contactLocator);
    if (contact.locatorError != 0) {
        return false;
    }
    const float contactLonRad = toRadians(contact.longitudeDeg);
    const float contactLatRad = toRadians(contact.latitudeDeg);

    const Wide lonDifference = std::fabs(Wide{ownLonRad} - contactLonRad);
    // With the own locator fixed, the longitude difference follows from the
    // contact's longitude.
    const SineCosineMemo::Pair lonSineCosine = state.longitudeGaps.lookup(
        placeOf(contactLocator[0], contactLocator[2], contactLocator[4]), lonDifference);
    const SineCosineMemo::Pair latSineCosine = state.latitudes.lookup(
        placeOf(contactLocator[1], contactLocator[3], contactLocator[5]), Wide{contactLatRad});
    const Wide cosLonDifference = lonSineCosine.cosine;
    const Wide sinLonDifference = lonSineCosine.sine;
    const Wide cosContactLat = latSineCosine.cosine;
    const Wide sinContactLat = latSineCosine.sine;
    const float cosAngle = static_cast<float>(own.cosLatitude * cosLonDifference * cosContactLat +
                                              sinContactLat * own.sinLatitude);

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
        sinBearing = static_cast<float>(sinLonDifference * cosContactLat / sinCentral);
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

    steps = {cosAngle, centralAngle, rawDistance, sinBearing};
    return true;
}

}  // namespace

DistanceBearing computeDistanceBearing(const Text& ownLocator, const Text& contactLocator,
                                       DistanceState& state)
{
    DistanceBearing result;
    Intermediates steps;
    result.completed = computeValues(ownLocator, contactLocator, state, steps);
    writtenNumberText(state.distanceValue, result.distanceText);
    writtenNumberText(state.bearingValue, result.bearingText);
    result.cosAngle = steps.cosAngle;
    result.centralAngle = steps.centralAngle;
    result.rawDistance = steps.rawDistance;
    result.sinBearing = steps.sinBearing;
    return result;
}

bool computeDistanceBearing(const Text& ownLocator, std::string_view contactLocator,
                            DistanceState& state, Text& distanceText, Text& bearingText)
{
    Intermediates steps;
    const bool completed = computeValues(ownLocator, contactLocator, state, steps);
    writtenNumberText(state.distanceValue, distanceText);
    writtenNumberText(state.bearingValue, bearingText);
    return completed;
}

}  // namespace meridox
