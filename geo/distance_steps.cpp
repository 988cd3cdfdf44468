#include "geo/distance_steps.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geo/locator.hpp"

namespace meridox {

namespace {

using Wide = long double;

// The double forms below stay within about 1e-15 (absolute for the angle,
// relative for the others) of the extended results; the margins are a
// hundred times that. When both ends of the margin round to the same single,
// the extended result, lying between them, rounds to it too.
constexpr double angleMargin = 1e-13;
constexpr double relativeMargin = 1e-13;

bool sameSingle(float a, float b)
{
    // Bits, not values: -0 and +0 must not pass for one another.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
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
    // c*c is exact in double, so 1 - c*c has the sign of the exact value, as
    // in the extended form.
    const double c = cosAngle;
    const double cosComplement = 1 - c * c;
    if (!(cosComplement > 0)) {
        return 0;
    }
    const double angle = double{piValue} / 2 - std::atan(c / std::sqrt(cosComplement));
    const auto low = static_cast<float>(angle - angleMargin);
    const auto high = static_cast<float>(angle + angleMargin);
    return sameSingle(low, high) ? low : centralAngleWide(cosAngle);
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
    const double value =
        terms.sinGapNarrow * terms.cosLatitudeNarrow / std::sin(double{centralAngle});
    const double margin = std::fabs(value) * relativeMargin;
    const auto low = static_cast<float>(value - margin);
    const auto high = static_cast<float>(value + margin);
    return sameSingle(low, high) ? low : sinBearingWide(terms, centralAngle);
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
