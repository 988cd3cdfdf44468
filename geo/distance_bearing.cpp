#include "geo/distance_bearing.hpp"

#include <cmath>

#include "geo/distance_steps.hpp"
#include "geo/locator.hpp"
#include "text/number_conversion.hpp"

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

const LongitudeTerms& longitudeTerms(std::string_view locator, DistanceState& state)
{
    LongitudeTerms& terms = state.longitudes.at(placeOf(locator[0], locator[2], locator[4]));
    if (std::isnan(terms.radians)) {
        const float radians = toRadians(locatorToDegrees(locator).longitudeDeg);
        const Wide gap = std::fabs(Wide{state.own.longitudeRad} - radians);
        terms = {radians, std::sin(gap), std::cos(gap)};
    }
    return terms;
}

const LatitudeTerms& latitudeTerms(std::string_view locator, DistanceState& state)
{
    LatitudeTerms& terms = state.latitudes.at(placeOf(locator[1], locator[3], locator[5]));
    if (std::isnan(terms.radians)) {
        const float radians = toRadians(locatorToDegrees(locator).latitudeDeg);
        terms = {radians, std::sin(Wide{radians}), std::cos(Wide{radians})};
    }
    return terms;
}

// Inlined into the per-contact path, which a call would lengthen.
[[gnu::always_inline]] inline DistanceBearing towards(const LongitudeTerms& longitude,
                                                      const LatitudeTerms& latitude,
                                                      const OwnLocatorEnd& own);
DistanceBearing towardsSquareCentre(std::string_view square, const DistanceState& state);

void takeOwnLocator(const Text& ownLocator, DistanceState& state)
{
    OwnLocatorEnd& own = state.own;
    if (own.known && own.locator == ownLocator) {
        return;
    }
    const LocatorPosition position = state.squareCentres && isSquareLocator(ownLocator)
                                         ? squareCentreToDegrees(ownLocator)
                                         : locatorToDegrees(ownLocator);
    own.locator = ownLocator;
    own.known = true;
    own.valid = position.locatorError == 0;
    own.longitudeRad = toRadians(position.longitudeDeg);
    own.latitudeRad = toRadians(position.latitudeDeg);
    own.sinLatitude = std::sin(Wide{own.latitudeRad});
    own.cosLatitude = std::cos(Wide{own.latitudeRad});
    // The gaps to the contacts' longitudes change with it.
    state.longitudes.clear();
    state.latitudes.clear();
}

}  // namespace

DistanceBearing computeDistanceBearing(const Text& ownLocator, std::string_view contactLocator,
                                       DistanceState& state)
{
    DistanceBearing result;
    takeOwnLocator(ownLocator, state);
    const OwnLocatorEnd& own = state.own;
    if (!own.valid) {
        result.rejected = RejectedLocator::own;
        return result;
    }
    if (locatorError(contactLocator) != 0) {
        if (!state.squareCentres || !isSquareLocator(contactLocator)) {
            result.rejected = RejectedLocator::contact;
            return result;
        }
        return towardsSquareCentre(contactLocator, state);
    }
    return towards(longitudeTerms(contactLocator, state), latitudeTerms(contactLocator, state),
                   own);
}

namespace {

// From the own locator's end to a contact's column and row.
inline DistanceBearing towards(const LongitudeTerms& longitude, const LatitudeTerms& latitude,
                               const OwnLocatorEnd& own)
{
    DistanceBearing result;

    // Multiplied from left to right, the product with the own sine added last.
    const auto cosAngle = static_cast<float>(own.cosLatitude * longitude.cosGap * latitude.cosine +
                                             latitude.sine * own.sinLatitude);
    const float angle = centralAngle(cosAngle);
    const auto rawDistance = static_cast<float>(earthRadiusKm * angle);
    // A failed step leaves 0 and the next step goes on with it.
    const float sine = sinBearing(longitude.sinGap, latitude.cosine, angle);
    const float bearing = bearingFromNorth(bearingAngle(sine), own.longitudeRad, own.latitudeRad,
                                           longitude.radians, latitude.radians);

    // Adding a half before rounding sends any fraction up to the next kilometre.
    result.distanceValue = roundHalfEven(static_cast<float>(0.5L + rawDistance));
    result.bearingValue = roundHalfEven(bearing);
    return result;
}

// Rare: a square's centre is worked out each time, outside the memo of the
// sub-squares.
DistanceBearing towardsSquareCentre(std::string_view square, const DistanceState& state)
{
    const LocatorPosition centre = squareCentreToDegrees(square);
    const float lonRad = toRadians(centre.longitudeDeg);
    const float latRad = toRadians(centre.latitudeDeg);
    const Wide gap = std::fabs(Wide{state.own.longitudeRad} - lonRad);
    return towards({lonRad, std::sin(gap), std::cos(gap)},
                   {latRad, std::sin(Wide{latRad}), std::cos(Wide{latRad})}, state.own);
}

}  // namespace

}  // namespace meridox
