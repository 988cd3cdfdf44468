#include "geo/distance_steps.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "geo/locator.hpp"

namespace meridox {
namespace {

std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

TEST(DistanceSteps, FailedRootsAndDivisionsGiveZero)
{
    const float aboveOne = std::nextafter(1.0F, 2.0F);
    for (const float c : {1.0F, -1.0F, aboveOne, -aboveOne, 1.5F}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(bitsOf(centralAngle(c)), bitsOf(0.0F));
        EXPECT_EQ(bitsOf(bearingAngle(c)), bitsOf(0.0F));
    }
    EXPECT_EQ(bitsOf(bearingAngle(1.0006441F)), bitsOf(0.0F));
    EXPECT_EQ(bitsOf(sinBearing(0.5L, 0.5L, 0.0F)), bitsOf(0.0F));
    // The sign of a zero sine survives, as in the extended form.
    EXPECT_EQ(bitsOf(bearingAngle(-0.0F)), bitsOf(-0.0F));
}

// For these the double result alone rounds to a neighbouring single: only the
// extended form gives the right one.
TEST(DistanceSteps, NearARoundingEdgeTheExtendedFormDecides)
{
    for (const float c : {0x1.bp-20F, -0x1.bp-20F, 0x1.7p-20F, -0x1.3p-20F}) {
        SCOPED_TRACE(c);
        const double wide = c;
        const auto plainDouble =
            static_cast<float>(double{piValue} / 2 - std::atan(wide / std::sqrt(1 - wide * wide)));
        ASSERT_NE(bitsOf(plainDouble), bitsOf(centralAngleWide(c)));
        EXPECT_EQ(bitsOf(centralAngle(c)), bitsOf(centralAngleWide(c)));
    }
}

// The whole range is checked by meridox_distance_check; the suite takes an
// even sample of the singles and random terms.
TEST(DistanceSteps, SampledInputsGiveTheExtendedSingles)
{
    const std::uint32_t last = bitsOf(1.0F);
    const std::uint32_t stride = 1021;
    for (std::uint32_t bits = 0; bits <= last; bits += stride) {
        for (const std::uint32_t sign : {0U, 0x80000000U}) {
            const auto value = std::bit_cast<float>(bits | sign);
            ASSERT_EQ(bitsOf(centralAngle(value)), bitsOf(centralAngleWide(value))) << value;
            ASSERT_EQ(bitsOf(bearingAngle(value)), bitsOf(bearingWide(value))) << value;
        }
    }

    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> sine(-1, 1);
    std::uniform_real_distribution<double> cosine(0, 1);
    std::uniform_real_distribution<float> angle(0, piValue);
    for (int k = 0; k < 200000; ++k) {
        const long double sinGap = std::sin(static_cast<long double>(sine(random)));
        const long double cosLatitude = std::cos(static_cast<long double>(cosine(random)));
        const float centralAngle = angle(random);
        ASSERT_EQ(bitsOf(sinBearing(sinGap, cosLatitude, centralAngle)),
                  bitsOf(sinBearingWide(sinGap, cosLatitude, centralAngle)))
            << static_cast<double>(sinGap) << " " << static_cast<double>(cosLatitude) << " "
            << centralAngle;
    }
}

// The quadrant follows the stored radians; level or the same longitude counts
// as in the rules' order, and 360 itself wraps to 0.
TEST(DistanceSteps, BearingFromNorthByThePlaces)
{
    struct Case {
        float ownLon, ownLat, contactLon, contactLat, bearing, fromNorth;
    };
    const Case cases[] = {
        {0.1F, 0.5F, 0.2F, 0.6F, 30, 30},   // north-east
        {0.1F, 0.5F, 0.2F, 0.4F, 30, 150},  // south-east
        {0.1F, 0.5F, 0.1F, 0.4F, 30, 210},  // due south
        {0.2F, 0.5F, 0.1F, 0.5F, 30, 210},  // due west
        {0.1F, 0.5F, 0.1F, 0.5F, 0, 180},   // the same place
        {0.2F, 0.5F, 0.1F, 0.6F, 30, 330},  // north-west
        {0.1F, 0.5F, 0.1F, 0.6F, 30, 30},   // due north
        {0.1F, 0.5F, 0.2F, 0.5F, 30, 30},   // due east
        {0.2F, 0.5F, 0.1F, 0.6F, 0, 0},     // 360 wraps
        {0.2F, 0.5F, 0.1F, 0.6F, -58, 58}, {0.2F, 0.5F, 0.1F, 0.4F, 185, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bearingFromNorth(c.bearing, c.ownLon, c.ownLat, c.contactLon, c.contactLat),
                  c.fromNorth)
            << c.ownLon << " " << c.ownLat << " " << c.contactLon << " " << c.contactLat << " "
            << c.bearing;
    }
}

}  // namespace
}  // namespace meridox
