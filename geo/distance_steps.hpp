#pragma once

namespace meridox {

// The three steps of distance and bearing that take an arc tangent or a sine.
// Each is defined by its extended-precision form (the ...Wide functions). The
// plain functions give the same single bit for bit: they work in double
// precision and take the extended form only when the double result lies so
// near a rounding edge of the single that the two could differ.

// The central angle of the arc, pi/2 - atan(c / sqrt(1 - c*c)); 0 when the
// root or the division fails.
[[nodiscard]] float centralAngleWide(float cosAngle);
[[nodiscard]] float centralAngle(float cosAngle);

// The sine of the bearing, sin(gap) * cos(latitude) / sin(centralAngle), from
// the extended sine and cosine (and their doubles); 0 when the divisor is 0.
struct GapAndLatitude {
    long double sinGap = 0;
    long double cosLatitude = 0;
    double sinGapNarrow = 0;
    double cosLatitudeNarrow = 0;
};
[[nodiscard]] float sinBearingWide(const GapAndLatitude& terms, float centralAngle);
[[nodiscard]] float sinBearing(const GapAndLatitude& terms, float centralAngle);

// The bearing in degrees before its quadrant, 180 * atan(s / sqrt(1 - s*s)) / pi;
// 0 when the root or the division fails.
[[nodiscard]] float bearingWide(float sinBearing);
[[nodiscard]] float bearingAngle(float sinBearing);

}  // namespace meridox
