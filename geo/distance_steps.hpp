#pragma once

namespace meridox {

// The steps of distance and bearing that take an arc tangent or a sine. Each
// is defined by its extended-precision form (the ...Wide functions). The
// plain functions give the same single bit for bit: they work in double
// precision and take the extended form only when the double result lies so
// near a rounding edge of the single that the two could differ.

// The central angle, pi/2 - atan(c / sqrt(1 - c*c)); 0 when the root or the
// division fails.
[[nodiscard]] float centralAngleWide(float cosAngle);
[[nodiscard]] float centralAngle(float cosAngle);

// The sine of the bearing, sin(gap) * cos(latitude) / sin(centralAngle); 0
// when the divisor is 0.
[[nodiscard]] float sinBearingWide(long double sinGap, long double cosLatitude, float centralAngle);
[[nodiscard]] float sinBearing(long double sinGap, long double cosLatitude, float centralAngle);

// The bearing in degrees before its quadrant, 180 * atan(s / sqrt(1 - s*s)) / pi;
// 0 when the root or the division fails.
[[nodiscard]] float bearingWide(float sinBearing);
[[nodiscard]] float bearingAngle(float sinBearing);

// The bearing from north: the quadrant is chosen by comparing the stored
// radians of both places, not from the course, then 360 is taken off.
[[nodiscard]] float bearingFromNorth(float bearing, float ownLonRad, float ownLatRad,
                                     float contactLonRad, float contactLatRad);

}  // namespace meridox
