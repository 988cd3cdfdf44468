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

// The single of value when value +- margin round to it, else the wide one.
template <typename WideForm>
float guarded(double value, double margin, WideForm wide)
{
    const auto low = static_cast<float>(value - margin);
    const auto high = static_cast<float>(value + margin);
    return sameSingle(low, high) ? low : wide();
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
    return guarded(angle, angleMargin, [cosAngle] { return centralAngleWide(cosAngle); });
}

float sinBearingWide(long double sinGap, long double cosLatitude, float centralAngle)
{
    const Wide sinCentral = std::sin(Wide{centralAngle});
    if (sinCentral == 0) {
        return 0;
    }
    return static_cast<float>(sinGap * cosLatitude / sinCentral);
}

float sinBearing(long double sinGap, long double cosLatitude, float centralAngle)
{
    // Only an angle of 0 has a sine of 0, in double as in extended precision.
    if (centralAngle == 0) {
        return 0;
    }
    const double value = static_cast<double>(sinGap) * static_cast<double>(cosLatitude) /
                         std::sin(double{centralAngle});
    return guarded(value, std::fabs(value) * relativeMargin,
                   [=] { return sinBearingWide(sinGap, cosLatitude, centralAngle); });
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
    return guarded(bearing, std::fabs(bearing) * relativeMargin,
                   [sinBearing] { return bearingWide(sinBearing); });
}

float bearingFromNorth(float bearing, float ownLonRad, float ownLatRad, float contactLonRad,
                       float contactLatRad)
{
    // The three tests exclude one another; the same place falls under the second.
    if (ownLonRad < contactLonRad && ownLatRad > contactLatRad) {
        bearing = static_cast<float>(180 - Wide{bearing});
    }
    if (ownLonRad >= contactLonRad && ownLatRad >= contactLatRad) {
        bearing = static_cast<float>(Wide{bearing} + 180);
    }
    if (ownLonRad > contactLonRad && ownLatRad < contactLatRad) {
        bearing = static_cast<float>(360 - Wide{bearing});
    }
    if (bearing >= 360) {
        bearing = static_cast<float>(Wide{bearing} - 360);
    }
    return bearing;
}

}  // namespace meridox
