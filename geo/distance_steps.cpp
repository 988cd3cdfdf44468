#include "geo/distance_steps.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geo/locator.hpp"

namespace meridox {

namespace {

using Wide = long double;

// The double forms below stay within about 1e-15 (absolute for the angle,
// relative for the others) of the extended results, and within 1e-14 where
// the sine of the angle comes from its arc; the margins are ten to a hundred
// times that. When both ends of the margin round to the same single,
// the extended result, lying between them, rounds to it too.
constexpr double angleMargin = 1e-13;
constexpr double relativeMargin = 1e-13;

// The single pi less the true one.
constexpr double piError = double{piValue} - 3.14159265358979323846;

bool sameSingle(float a, float b)
{
    // Bits, not values: -0 and +0 must not pass for one another.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The double quotient, or NaN when it lies near a rounding edge.
float narrowQuotient(double sinGap, double cosLatitude, double sine)
{
    const double value = sinGap * cosLatitude / sine;
    const double margin = std::fabs(value) * relativeMargin;
    const auto low = static_cast<float>(value - margin);
    const auto high = static_cast<float>(value + margin);
    return sameSingle(low, high) ? low : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

float centralAngleWide(float cosAngle)
{
    const Wide cosComplement = 1 - Wide{cosAngle} * cosAngle;
    if (!(cosComplement > 0)) {
        return 0;
    }
    return static_cast<float>(-1 * std::atan(Wide{cosAngle} / std::sqrt(cosComplement)) +
                              Wide{piValue} / 2);
}

float centralAngle(float cosAngle)
{
    return centralAngleSteps(cosAngle).angle;
}

CentralAngle centralAngleSteps(float cosAngle)
{
    // c*c is exact in double, so 1 - c*c has the sign of the exact value, as
    // in the extended form.
    const double c = cosAngle;
    const double cosComplement = 1 - c * c;
    if (!(cosComplement > 0)) {
        return {0, cosAngle, 0, 0};
    }
    // pi/2 - atan(c / sqrt(1 - c*c)) is acos(c); the single pi adds half its error.
    const double arc = std::acos(c);
    const double angle = arc + piError / 2;
    const auto low = static_cast<float>(angle - angleMargin);
    const auto high = static_cast<float>(angle + angleMargin);
    const float single = sameSingle(low, high) ? low : centralAngleWide(cosAngle);
    return {single, cosAngle, arc, std::sqrt(cosComplement)};
}

double sineOfAngle(const CentralAngle& central)
{
    // sin(arc + e) = root * cos(e) + c * sin(e), for the small gap e between
    // the single angle and the arc; up to e*e, whose next terms lie below
    // 1e-20. Past an arc of 2.5 the error of the arc is carried too far by
    // the cosine, and the sine is taken itself.
    constexpr double farthestArc = 2.5;
    if (central.arc > farthestArc || central.root == 0) {
        return std::sin(double{central.angle});
    }
    const double gap = double{central.angle} - central.arc;
    return central.root - central.root * gap * gap / 2 + double{central.cosAngle} * gap;
}

float sinBearingWide(const GapAndLatitude& terms, float centralAngle)
{
    const Wide sinCentral = std::sin(Wide{centralAngle});
    if (sinCentral == 0) {
        return 0;
    }
    return static_cast<float>(terms.sinGap * terms.cosLatitude / sinCentral);
}

float sinBearing(const GapAndLatitude& terms, float centralAngle)
{
    // Only an angle of 0 has a sine of 0, in double as in extended precision.
    if (centralAngle == 0) {
        return 0;
    }
    const float narrow =
        narrowQuotient(terms.sinGapNarrow, terms.cosLatitudeNarrow, std::sin(double{centralAngle}));
    return std::isnan(narrow) ? sinBearingWide(terms, centralAngle) : narrow;
}

float sinBearingNarrow(double sinGap, double cosLatitude, const CentralAngle& central)
{
    if (central.angle == 0) {
        return 0;
    }
    return narrowQuotient(sinGap, cosLatitude, sineOfAngle(central));
}

float bearingWide(float sinBearing)
{
    const Wide sinComplement = 1 - Wide{sinBearing} * sinBearing;
    if (!(sinComplement > 0)) {
        return 0;
    }
    return static_cast<float>(180 * std::atan(Wide{sinBearing} / std::sqrt(sinComplement)) /
                              piValue);
}

float bearingAngle(float sinBearing)
{
    const double s = sinBearing;
    const double sinComplement = 1 - s * s;
    if (!(sinComplement > 0)) {
        return 0;
    }
    const double bearing = 180 * std::atan(s / std::sqrt(sinComplement)) / double{piValue};
    const double margin = std::fabs(bearing) * relativeMargin;
    const auto low = static_cast<float>(bearing - margin);
    const auto high = static_cast<float>(bearing + margin);
    return sameSingle(low, high) ? low : bearingWide(sinBearing);
}

}  // namespace meridox
