#include "geo/distance_bearing.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/number_conversion.hpp"
#include "text/text_operations.hpp"
#include "geo/bearing_table.hpp"
#include "geo/distance_steps.hpp"
#include "geo/locator.hpp"

namespace meridox {

namespace {

// Every intermediate is held in single precision, but each expression is
// worked out in extended precision from the stored values; a value therefore
// passes through float exactly once per assignment.
using Wide = long double;

constexpr double earthRadiusKm = 6368;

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

namespace {

std::size_t longitudePlace(std::string_view locator)
{
    return placeOf(locator[0], locator[2], locator[4]);
}

std::size_t latitudePlace(std::string_view locator)
{
    return placeOf(locator[1], locator[3], locator[5]);
}

const LongitudeTerms& longitudeTerms(std::string_view locator, DistanceState& state)
{
    const std::size_t place = longitudePlace(locator);
    LongitudeTerms& terms = state.longitudes.at(place);
    if (std::isnan(terms.radians)) {
        const float radians = toRadians(locatorToDegrees(locator).longitudeDeg);
        const Wide gap = std::fabs(Wide{state.own.longitudeRad} - radians);
        const LongitudeWideTerms wide{std::sin(gap), state.own.cosLatitude * std::cos(gap)};
        state.longitudesWide.at(place) = wide;
        terms = {radians, static_cast<double>(wide.sinGap),
                 static_cast<double>(wide.ownCosLatitudeTimesCosGap)};
    }
    return terms;
}

const LatitudeTerms& latitudeTerms(std::string_view locator, DistanceState& state)
{
    const std::size_t place = latitudePlace(locator);
    LatitudeTerms& terms = state.latitudes.at(place);
    if (std::isnan(terms.radians)) {
        const float radians = toRadians(locatorToDegrees(locator).latitudeDeg);
        const LatitudeWideTerms wide{std::cos(Wide{radians}),
                                     std::sin(Wide{radians}) * state.own.sinLatitude};
        state.latitudesWide.at(place) = wide;
        terms = {radians, static_cast<double>(wide.cosine),
                 static_cast<double>(wide.sineTimesOwnSine)};
    }
    return terms;
}

// own cos(lat) * cos(gap) * cos(lat) + sin(lat) * own sin(lat), with both
// products that involve only one place taken from its memo, in extended
// precision. The doubles of the terms give it within 1e-15; when the single
// is plain from that, the extended terms are not read at all.
float cosAngleOf(std::string_view locator, const LongitudeTerms& longitude,
                 const LatitudeTerms& latitude, DistanceState& state)
{
    constexpr double margin = 1e-14;
    const double narrow =
        longitude.ownCosLatitudeTimesCosGap * latitude.cosine + latitude.sineTimesOwnSine;
    const auto low = static_cast<float>(narrow - margin);
    const auto high = static_cast<float>(narrow + margin);
    if (std::bit_cast<std::uint32_t>(low) == std::bit_cast<std::uint32_t>(high)) {
        return low;
    }
    const LongitudeWideTerms& wideLongitude = state.longitudesWide.at(longitudePlace(locator));
    const LatitudeWideTerms& wideLatitude = state.latitudesWide.at(latitudePlace(locator));
    return static_cast<float>(wideLongitude.ownCosLatitudeTimesCosGap * wideLatitude.cosine +
                              wideLatitude.sineTimesOwnSine);
}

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
    // A rejected locator gives 0 and 0, never another contact's distance.
    state.distanceValue = 0;
    state.bearingValue = 0;

    OwnLocatorEnd& own = state.own;
    if (!own.known || !sameBytes(own.locator, ownLocator)) {
        const LocatorPosition position = locatorToDegrees(ownLocator);
        own.locator = ownLocator;
        own.known = true;
        own.valid = position.locatorError == 0;
        own.longitudeRad = toRadians(position.longitudeDeg);
        own.latitudeRad = toRadians(position.latitudeDeg);
        own.sinLatitude = std::sin(Wide{own.latitudeRad});
        own.cosLatitude = std::cos(Wide{own.latitudeRad});
        state.longitudes.clear();
        state.latitudes.clear();
        state.longitudesWide.clear();
        state.latitudesWide.clear();
    }
    if (!own.valid) {
        return false;
    }
    if (locatorError(contactLocator) != 0) {
        return false;
    }
    const LongitudeTerms& longitude = longitudeTerms(contactLocator, state);
    const LatitudeTerms& latitude = latitudeTerms(contactLocator, state);

    const float cosAngle = cosAngleOf(contactLocator, longitude, latitude, state);
    const CentralAngle central = centralAngleSteps(cosAngle);
    const float angle = central.angle;
    // The product and the sum below are exact in double, as in extended
    // precision, so both round to the same single.
    const auto rawDistance = static_cast<float>(earthRadiusKm * double{angle});
    float sine = sinBearingNarrow(longitude.sinGap, latitude.cosine, central);
    if (std::isnan(sine)) {
        const LongitudeWideTerms& wideLongitude =
            state.longitudesWide.at(longitudePlace(contactLocator));
        const LatitudeWideTerms& wideLatitude =
            state.latitudesWide.at(latitudePlace(contactLocator));
        sine = sinBearingWide(
            {wideLongitude.sinGap, wideLatitude.cosine, longitude.sinGap, latitude.cosine}, angle);
    }

    // Adding a half before rounding sends any fraction up to the next kilometre.
    state.distanceValue = roundHalfEven(static_cast<float>(0.5 + double{rawDistance}));
    state.bearingValue = BearingTable::shared().wholeBearing(
        sine, quadrantOf(own.longitudeRad, own.latitudeRad, longitude.radians, latitude.radians));

    steps = {cosAngle, angle, rawDistance, sine};
    return true;
}

}  // namespace

DistanceBearing computeDistanceBearing(const Text& ownLocator, const Text& contactLocator,
                                       DistanceState& state)
{
    DistanceBearing result;
    Intermediates steps;
    result.completed = computeValues(ownLocator, contactLocator, state, steps);
    result.distanceText = writtenNumberText(state.distanceValue);
    result.bearingText = writtenNumberText(state.bearingValue);
    result.cosAngle = steps.cosAngle;
    result.centralAngle = steps.centralAngle;
    result.rawDistance = steps.rawDistance;
    result.sinBearing = steps.sinBearing;
    return result;
}

bool computeDistanceBearing(const Text& ownLocator, std::string_view contactLocator,
                            DistanceState& state, FieldText& distanceText, FieldText& bearingText)
{
    Intermediates steps;
    const bool completed = computeValues(ownLocator, contactLocator, state, steps);
    writtenNumberText(state.distanceValue, distanceText);
    writtenNumberText(state.bearingValue, bearingText);
    return completed;
}

}  // namespace meridox
