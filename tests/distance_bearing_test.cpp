#include "geo/distance_bearing.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

struct Contact {
    const char* ownLocator;
    const char* contactLocator;
    const char* distanceText;
    const char* bearingText;
};

// The antipode and the east-west neighbours only come out this way when
// cosAngle and sinBearing are stored in single precision before they are used.
TEST(ComputeDistanceBearing, DistancesAndBearingsFromTwoLocators)
{
    const Contact cases[] = {
        {"JN58TD", "JO40XP", "303", "337"},
        {"JN58TD", "JO54VC", "663", "1"},
        {"JN58TD", "JN58TD", "0", "180"},  // no angle: root and division fail
        {"JN58TD", "jn58td", "0", "180"},
        {"JN58TD", "AE51TU", "0", "180"},  // antipode, cosAngle -1
        {"JN58TD", "JN58TE", "5", "0"},
        {"JN58TD", "JN58TC", "5", "180"},
        {"JN58TD", "JN59TD", "112", "0"},
        {"JN58TD", "JN57TD", "112", "180"},
        {"JN58TD", "JN68TD", "149", "89"},
        {"JN58TD", "JN48TD", "149", "269"},
        {"JN58TD", "IN98FD", "976", "265"},  // the quadrant rule, not the true course
        {"JN58TD", "JN58WD", "19", "0"},     // sinBearing above 1
        {"JN58TD", "JN58QD", "19", "180"},
        {"JN58TD", "JO59SO", "1274", "360"},  // rounded only after the test for 360
        {"KN05PS", "JN77WV", "475", "-58"},   // field K east of field J
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ownLocator) + " to " + c.contactLocator);
        DistanceState state;
        const DistanceBearing result =
            computeDistanceBearing(c.ownLocator, c.contactLocator, state);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.distanceText, c.distanceText);
        EXPECT_EQ(result.bearingText, c.bearingText);
    }
}

TEST(ComputeDistanceBearing, IntermediatesAreRoundedToSingle)
{
    DistanceState state;
    EXPECT_EQ(computeDistanceBearing("JN58TD", "JO40XP", state).rawDistance, 302.86185F);
    EXPECT_EQ(computeDistanceBearing("JN58TD", "JN58TE", state).rawDistance, 4.3975987F);
    const DistanceBearing east = computeDistanceBearing("JN58TD", "JN58WD", state);
    EXPECT_EQ(east.sinBearing, 1.0006441F);
    EXPECT_EQ(east.bearingText, "0");
}

TEST(ComputeDistanceBearing, FailedStepsLeaveZeroAndTheRestGoesOn)
{
    DistanceState state;
    const DistanceBearing same = computeDistanceBearing("JN58TD", "JN58TD", state);
    EXPECT_EQ(same.cosAngle, 1.0F);
    EXPECT_EQ(same.centralAngle, 0.0F);
    EXPECT_EQ(same.sinBearing, 0.0F);
    const DistanceBearing antipode = computeDistanceBearing("JN58TD", "AE51TU", state);
    EXPECT_EQ(antipode.cosAngle, -1.0F);
    EXPECT_EQ(antipode.centralAngle, 0.0F);
    EXPECT_EQ(antipode.rawDistance, 0.0F);
    EXPECT_EQ(antipode.bearingText, "180");
}

// The state outlives a call: a rejected locator must never deliver the
// distance of another contact, only 0 and 0.
class RejectedLocator : public ::testing::Test {
protected:
    DistanceState state_;
};

TEST_F(RejectedLocator, RejectedBeforeAnyComputationGivesZero)
{
    const DistanceBearing result = computeDistanceBearing("JN58TD", "JO40  ", state_);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.distanceText, "0");
    EXPECT_EQ(result.bearingText, "0");
}

TEST_F(RejectedLocator, RejectedContactAfterACompletedOneGivesZero)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO40XP", state_).distanceText, "303");
    EXPECT_EQ(state_.distanceValue, 303.0F);
    EXPECT_EQ(state_.bearingValue, 337.0F);

    for (const Text contact : {"JO40  ", "", "JO5OSO"}) {
        SCOPED_TRACE(contact);
        const DistanceBearing rejected = computeDistanceBearing("JN58TD", contact, state_);
        EXPECT_FALSE(rejected.completed);
        EXPECT_EQ(rejected.distanceText, "0");
        EXPECT_EQ(rejected.bearingText, "0");
        EXPECT_EQ(state_.distanceValue, 0.0F);
        EXPECT_EQ(state_.bearingValue, 0.0F);
    }
}

TEST_F(RejectedLocator, RejectedOwnLocatorEndsBeforeTheContact)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO54VC", state_).distanceText, "663");
    const DistanceBearing result = computeDistanceBearing("JN58T", "JO40XP", state_);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.distanceText, "0");
    EXPECT_EQ(result.bearingText, "0");
    EXPECT_EQ(result.rawDistance, 0.0F);
}

TEST_F(RejectedLocator, CompletedComputationAfterARejectedOneIsAsAlways)
{
    ASSERT_EQ(computeDistanceBearing("JN58TD", "JO59SO", state_).distanceText, "1274");
    (void)computeDistanceBearing("JN58TD", "JN5ATD", state_);
    const DistanceBearing result = computeDistanceBearing("JN58TD", "JN58TE", state_);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.distanceText, "5");
    EXPECT_EQ(result.bearingText, "0");
    EXPECT_EQ(state_.distanceValue, 5.0F);
    // The same locator on both sides still gives 0 and 180.
    EXPECT_EQ(computeDistanceBearing("JN58TD", "JN58TD", state_).bearingText, "180");
}

}  // namespace
}  // namespace meridox
