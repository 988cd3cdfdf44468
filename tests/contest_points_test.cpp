#include "geo/contest_points.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

struct RulePair {
    const char* own;
    const char* contact;
    double km;
    long points;
};

TEST(ContestPoints, PairsScoreTheirKmTruncatedPlusOne)
{
    const RulePair cases[] = {
        {"JO55WW", "JO65FR", 43.17, 44},    // the published example
        {"KN16SS", "KN17SS", 111.20, 112},  // one degree north: a corner-based checker gives 111
        {"JN58TD", "JN57TD", 111.20, 112},
        {"JN58TD", "JN58TD", 0.00, 1},  // the same locator
        {"JO40", "JO40", 0.00, 1},
        {"JN58TD", "JN58TE", 4.63, 5},
        {"JN58TD", "JO40XP", 303.02, 304},
        {"JN58TD", "JO54VC", 662.67, 663},
        {"JN58TD", "IN98FD", 975.73, 976},  // across Greenwich
        {"JN58TD", "JN68", 109.03, 110},    // a square's centre, not its corner
        {"JN58", "JO40", 265.16, 266},
        {"KN05PS", "JN77WV", 474.85, 475},
        {"IO91WM", "FN31PR", 5414.97, 5415},
        {"JN58TD", "AE51TU", 20016.00, 20017},  // the antipode: 180 degrees, the cosine clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + "-" + c.contact);
        const auto km = ruleKm(c.own, c.contact);
        ASSERT_TRUE(km.has_value());
        EXPECT_NEAR(*km, c.km, 0.005);
        EXPECT_EQ(rulePoints(*km), c.points);
        EXPECT_EQ(ruleKm(c.contact, c.own), km);
    }
}

TEST(ContestPoints, OnlyCapitalFourAndSixCharacterLocatorsAreTaken)
{
    const char* const refused[] = {"jn58td",  "JN58td",  "Jn58TD", "JN5",    "JN58T",
                                   "JN58TDX", "JN58 TD", "SN58TD", "JS58TD", "JN5ATD",
                                   "JN58YD",  "",        "JN58  ", "jn58"};
    for (const char* locator : refused) {
        SCOPED_TRACE(locator);
        EXPECT_FALSE(locatorCentre(locator).has_value());
        EXPECT_FALSE(ruleKm("JN58TD", locator).has_value());
        EXPECT_FALSE(ruleKm(locator, "JN58TD").has_value());
    }
    const auto corner = locatorCentre("AA00AA");
    ASSERT_TRUE(corner.has_value());
    EXPECT_DOUBLE_EQ(corner->longitudeDeg, -180 + 2.5 / 60);
    EXPECT_DOUBLE_EQ(corner->latitudeDeg, -90 + 1.25 / 60);
    const auto square = locatorCentre("RR99");
    ASSERT_TRUE(square.has_value());
    EXPECT_DOUBLE_EQ(square->longitudeDeg, 179);
    EXPECT_DOUBLE_EQ(square->latitudeDeg, 89.5);
}

TEST(ContestPoints, PointsBeginWithEveryKilometre)
{
    EXPECT_EQ(rulePoints(0), 1);
    EXPECT_EQ(rulePoints(0.999), 1);
    EXPECT_EQ(rulePoints(1), 2);
    EXPECT_EQ(rulePoints(1.5), 2);
}

TEST(ContestPoints, MemoGivesTheRulesKmBitForBit)
{
    RuleDistances distances;
    const char* const contacts[] = {"JO40XP", "JO54VC", "JN68",   "JO40XP", "IN98FD",
                                    "JN58TD", "RR99XX", "AA00AA", "JN58",   "jo40xp"};
    // A new own locator clears the gaps, but not the rows.
    for (const char* own : {"JN58TD", "KN05PS", "JN58"}) {
        ASSERT_TRUE(distances.setOwn(own).has_value());
        for (const char* contact : contacts) {
            SCOPED_TRACE(std::string(own) + "-" + contact);
            EXPECT_EQ(distances.km(contact), ruleKm(own, contact));
        }
    }
    EXPECT_FALSE(distances.setOwn("jn58td").has_value());
    EXPECT_FALSE(distances.km("JO40XP").has_value());
}

struct CoursePair {
    const char* own;
    const char* contact;
    double degrees;
};

TEST(ContestPoints, BearingIsTheTrueInitialCourse)
{
    const CoursePair cases[] = {
        {"JN58TD", "JN59TD", 0},       {"JN58TD", "JN57TD", 180},
        {"JN58TD", "JN68TD", 89.255},   // the great circle leaves north of east
        {"JN58TD", "IN98FD", 274.913},  // where the data file says 265
        {"JN58TD", "JO59SO", 359.788}, {"KN05PS", "JN77WV", 301.789},
        {"JN58TD", "JN58TD", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + "-" + c.contact);
        const double course = trueBearingDeg(*locatorCentre(c.own), *locatorCentre(c.contact));
        EXPECT_NEAR(course, c.degrees, 0.001);
        EXPECT_GE(course, 0);
        EXPECT_LT(course, 360);
    }
}

}  // namespace
}  // namespace meridox
