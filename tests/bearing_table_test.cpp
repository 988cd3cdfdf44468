/*
 * Compares, bit for bit and in four quadrants, the whole bearing from the shared table with the
 * one the free function works out in steps. Two tests gather sines, one around the places where
 * the result changes and one from random and special values, and pass them to the same helper. A
 * separate test checks which quadrant follows from two places.
 */
#include "geo/bearing_table.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace meridox {
namespace {

constexpr Quadrant quadrants[] = {Quadrant::asIs, Quadrant::fromSouth, Quadrant::opposite,
                                  Quadrant::fromNorthWest};

// The table must give the bits the steps give, -0 included.
void expectSameAsSteps(const std::vector<float>& sines)
{
    const BearingTable& table = BearingTable::shared();
    for (const Quadrant quadrant : quadrants) {
        int differing = 0;
        for (const float sine : sines) {
            const float want = wholeBearing(sine, quadrant);
            const float got = table.wholeBearing(sine, quadrant);
            // Bits are compared because == takes 0.0 and -0.0 as equal and a NaN as unequal to
            // itself. The count stands behind the &&, so it rises only for a mismatch, and after
            // five reports it goes on silently for the total below.
            if (std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want) &&
                differing++ < 5) {
                ADD_FAILURE() << "quadrant " << static_cast<int>(quadrant) << " sine "
                              << std::hexfloat << sine << ": " << std::defaultfloat << got
                              << " instead of " << want;
            }
        }
        EXPECT_EQ(differing, 0) << "quadrant " << static_cast<int>(quadrant);
    }
}

// The singles around each place where the whole degrees change: the sines of
// the half degrees, and the smallest magnitudes, where the wrap at 360 and
// the sign of zero act.
TEST(BearingTable, GivesTheStepsResultAroundEveryChange)
{
    std::vector<float> sines;
    // Odd halves from -179 to 179 are the angles -89.5, -88.5 and so on up to 89.5 degrees.
    for (int half = -179; half <= 179; half += 2) {
        const auto centre = static_cast<float>(std::sin(half / 2.0 * 3.14159265358979323846 / 180));
        float below = centre;
        float above = centre;
        for (int k = 0; k < 1000; ++k) {
            // The targets lie beyond 1 so that the walk does not stick there: the sine of 89.5
            // degrees is about 0.99996, and some 640 of the 1000 steps up already reach 1.
            below = std::nextafter(below, -2.0F);
            above = std::nextafter(above, 2.0F);
            sines.push_back(below);
            sines.push_back(above);
        }
    }
    // From the smallest subnormal, 2^-149, to just under 2^-5, about 0.031 and past the sine of
    // 1.5 degrees.
    for (int exponent = -149; exponent <= -6; ++exponent) {
        for (int step = 0; step < 64; ++step) {
            const float magnitude = std::ldexp(1.0F + static_cast<float>(step) / 64, exponent);
            sines.push_back(magnitude);
            sines.push_back(-magnitude);
        }
    }
    expectSameAsSteps(sines);
}

TEST(BearingTable, GivesTheStepsResultForRandomAndEdgeSines)
{
    std::vector<float> sines = {0.0F,
                                -0.0F,
                                1.0F,
                                -1.0F,
                                std::nextafter(1.0F, 0.0F),
                                std::nextafter(-1.0F, 0.0F),
                                std::nextafter(1.0F, 2.0F),
                                1.5F,
                                -3.0F,
                                std::numeric_limits<float>::denorm_min(),
                                -std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> anySine(-1.0F, 1.0F);
    for (int k = 0; k < 200000; ++k) {
        sines.push_back(anySine(random));
    }
    expectSameAsSteps(sines);
}

// The quadrant follows the stored radians; level or the same longitude counts
// as in the rules' order.
TEST(BearingTable, QuadrantFromThePlaces)
{
    EXPECT_EQ(quadrantOf(0.1F, 0.5F, 0.2F, 0.6F), Quadrant::asIs);
    EXPECT_EQ(quadrantOf(0.1F, 0.5F, 0.2F, 0.4F), Quadrant::fromSouth);
    // With equal first and third values the fourth decides: smaller than the second gives
    // opposite, larger gives asIs.
    EXPECT_EQ(quadrantOf(0.1F, 0.5F, 0.1F, 0.4F), Quadrant::opposite);
    EXPECT_EQ(quadrantOf(0.2F, 0.5F, 0.1F, 0.5F), Quadrant::opposite);
    EXPECT_EQ(quadrantOf(0.2F, 0.5F, 0.1F, 0.6F), Quadrant::fromNorthWest);
    EXPECT_EQ(quadrantOf(0.1F, 0.5F, 0.1F, 0.6F), Quadrant::asIs);
    EXPECT_EQ(quadrantOf(0.1F, 0.5F, 0.2F, 0.5F), Quadrant::asIs);
}

}  // namespace
}  // namespace meridox
