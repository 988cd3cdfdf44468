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

// centralAngle with what the sine of the angle can be had from without a sine
// of its own: the arc acos(c), which the angle misses by half the error of
// the single pi and by its own rounding, and the root sqrt(1 - c*c), the sine
// of that arc. Arc and root are 0 when the angle is 0 by failure.
struct CentralAngle {
    float angle = 0;
    float cosAngle = 0;
    double arc = 0;
    double root = 0;
};
[[nodiscard]] CentralAngle centralAngleSteps(float cosAngle);
// The sine of the single angle in double, within 1e-14 of it relatively for
// every angle that is not 0 (checked for every single cosine).
[[nodiscard]] double sineOfAngle(const CentralAngle& central);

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
// The same from the doubles alone; NaN when only the extended form can tell.
[[nodiscard]] float sinBearingNarrow(double sinGap, double cosLatitude,
                                     const CentralAngle& central);

// The bearing in degrees before its quadrant, 180 * atan(s / sqrt(1 - s*s)) / pi;
// 0 when the root or the division fails.
[[nodiscard]] float bearingWide(float sinBearing);
[[nodiscard]] float bearingAngle(float sinBearing);

}  // namespace meridox
