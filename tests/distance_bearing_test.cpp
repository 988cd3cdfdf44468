#include "geo/distance_bearing.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

struct Contact {
    const char* ownLocator;
    const char* contactLocator;
    float distance;
    float bearing;
};

// The antipode and the east-west neighbours only come out this way when
// cosAngle and sinBearing are stored in single precision before they are used.
TEST(ComputeDistanceBearing, DistancesAndBearingsFromTwoLocators)
{
    const Contact cases[] = {
        {"JN58TD", "JO40XP", 303, 337},
        {"JN58TD", "JO54VC", 663, 1},
        {"JN58TD", "JN58TD", 0, 180},  // no angle: root and division fail
        {"JN58TD", "jn58td", 0, 180},
        {"JN58TD", "AE51TU", 0, 180},  // antipode, cosAngle -1
        {"JN58TD", "JN58TE", 5, 0},
        {"JN58TD", "JN58TC", 5, 180},
        {"JN58TD", "JN59TD", 112, 0},
        {"JN58TD", "JN57TD", 112, 180},
        {"JN58TD", "JN68TD", 149, 89},
        {"JN58TD", "JN48TD", 149, 269},
        {"JN58TD", "IN98FD", 976, 265},  // the quadrant rule, not the true course
        {"JN58TD", "JN58WD", 19, 0},     // sinBearing above 1
        {"JN58TD", "JN58QD", 19, 180},
        {"JN58TD", "JO59SO", 1274, 360},  // rounded only after the test for 360
        {"KN05PS", "JN77WV", 475, -58},   // field K east of field J
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ownLocator) + " to " + c.contactLocator);
        DistanceState state;
        const DistanceBearing result =
            computeDistanceBearing(c.ownLocator, c.contactLocator, state);
        EXPECT_EQ(result.rejected, RejectedLocator::none);
        EXPECT_EQ(result.distanceValue, c.distance);
        EXPECT_EQ(result.bearingValue, c.bearing);
    }
}

// The state outlives a call: a rejected locator must never deliver the
// distance of another contact, only 0 and 0.
class RejectedLocators : public ::testing::Test {
protected:
    void expectRejected(const DistanceBearing& result, RejectedLocator which)
    {
        EXPECT_EQ(result.rejected, which);
        EXPECT_EQ(result.distanceValue, 0.0F);
        EXPECT_EQ(result.bearingValue, 0.0F);
    }
    DistanceState state_;
};

TEST_F(RejectedLocators, RejectedBeforeAnyComputationGivesZero)
{
    expectRejected(computeDistanceBearing("JN58TD", "JO40  ", state_), RejectedLocator::contact);
}

TEST_F(RejectedLocators, RejectedContactAfterACompletedOneGivesZero)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO40XP", state_).distanceValue, 303.0F);
    for (const Text contact : {"JO40  ", "", "JO5OSO"}) {
        SCOPED_TRACE(contact);
        expectRejected(computeDistanceBearing("JN58TD", contact, state_), RejectedLocator::contact);
    }
}

TEST_F(RejectedLocators, RejectedOwnLocatorEndsBeforeTheContact)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO54VC", state_).distanceValue, 663.0F);
    expectRejected(computeDistanceBearing("JN58T", "JO40XP", state_), RejectedLocator::own);
    // The own locator is named even when the contact's is rejected too.
    expectRejected(computeDistanceBearing("JN58T", "JO40", state_), RejectedLocator::own);
}

TEST_F(RejectedLocators, CompletedComputationAfterARejectedOneIsAsAlways)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO59SO", state_).distanceValue, 1274.0F);
    (void)computeDistanceBearing("JN58TD", "JN5ATD", state_);
    const DistanceBearing result = computeDistanceBearing("JN58TD", "JN58TE", state_);
    EXPECT_EQ(result.rejected, RejectedLocator::none);
    EXPECT_EQ(result.distanceValue, 5.0F);
    EXPECT_EQ(result.bearingValue, 0.0F);
    // The same locator on both sides still gives 0 and 180.
    EXPECT_EQ(computeDistanceBearing("JN58TD", "JN58TD", state_).bearingValue, 180.0F);
}

}  // namespace
}  // namespace meridox
