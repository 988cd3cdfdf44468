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

Text wholeNumberText(float value)
{
    return writtenNumberText(value);
}

constexpr int memoSlotBits = 11;
constexpr std::size_t memoSlots = std::size_t{1} << memoSlotBits;

}  // namespace

SineCosineMemo::Pair SineCosineMemo::lookup(float key, long double angle)
{
    if (keys_.empty()) {
        keys_.resize(memoSlots);
        pairs_.resize(memoSlots);
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    const std::size_t slot = (bits * 0x9E3779B1U) >> (32 - memoSlotBits);
    Key& stored = keys_[slot];
    if (!stored.filled || stored.bits != bits) {
        stored = {bits, true};
        pairs_[slot] = {std::sin(angle), std::cos(angle)};
    }
    return pairs_[slot];
}

DistanceBearing computeDistanceBearing(const Text& ownLocator, const Text& contactLocator,
                                       DistanceState& state)
{
    DistanceBearing result;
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
        result.distanceText = wholeNumberText(state.distanceValue);
        result.bearingText = wholeNumberText(state.bearingValue);
        return result;
    }
    const float ownLonRad = own.longitudeRad;
    const float ownLatRad = own.latitudeRad;

    const LocatorPosition contact = locatorToDegrees(contactLocator);
    if (contact.locatorError != 0) {
        result.distanceText = wholeNumberText(state.distanceValue);
        result.bearingText = wholeNumberText(state.bearingValue);
        return result;
    }
    const float contactLonRad = toRadians(contact.longitudeDeg);
    const float contactLatRad = toRadians(contact.latitudeDeg);

    const Wide lonDifference = std::fabs(Wide{ownLonRad} - contactLonRad);
    // With the own locator fixed, the longitude difference follows from the
    // contact's longitude.
    const SineCosineMemo::Pair lonSineCosine =
        state.longitudeGaps.lookup(contactLonRad, lonDifference);
    const SineCosineMemo::Pair latSineCosine =
        state.latitudes.lookup(contactLatRad, Wide{contactLatRad});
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
