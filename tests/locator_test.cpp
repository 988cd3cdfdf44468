#include "geo/locator.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

struct ValidLocator {
    const char* text;
    float longitudeDeg;
    float latitudeDeg;
};

// Expected values are the exact singles: a sub-square fraction rounded to
// single before it is added gives a different last bit than one sum in double.
TEST(LocatorToDegrees, ValidLocatorsGiveTheSubSquareCentre)
{
    const ValidLocator cases[] = {
        {"JN58TD", 371.625F, 48.145832F},
        {"jn58td", 371.625F, 48.145832F},
        {"Jn58tD", 371.625F, 48.145832F},
        {"KN05PS", 21.291666F, 45.770832F},  // field K is the first without the 360
        {"JO40XP", 369.95834F, 50.645832F},
        {"JO54VC", 371.79166F, 54.104168F},
        {"IN98FD", 358.45834F, 48.145832F},  // same latitude row as JN58TD
        {"IJ99XX", 359.95834F, 9.979167F},
        {"JJ00AA", 360.04166F, 0.020833334F},  // field J keeps exactly 360
        {"AA00AA", 180.04167F, -89.979164F},
        {"RR99XX", 179.95833F, 89.979164F},
        {"rr99xx", 179.95833F, 89.979164F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LocatorPosition position = locatorToDegrees(c.text);
        EXPECT_EQ(position.locatorError, 0);
        EXPECT_EQ(position.longitudeDeg, c.longitudeDeg);
        EXPECT_EQ(position.latitudeDeg, c.latitudeDeg);
    }
}

struct RejectedLocator {
    Text text;
    int locatorError;
};

TEST(LocatorToDegrees, RejectedLocatorsReportTheirError)
{
    const RejectedLocator cases[] = {
        {"SN58TD", 2},  // S is beyond the last field letter
        {"JS58TD", 2},
        {"sn58td", 2},  // folding does not make small s valid
        {"JN5ATD", 2},  // letter in a digit position
        {"JNA8TD", 2},
        {"JN58YD", 2},  // Y is beyond the last sub-square letter
        {"jn58ty", 2},
        {"JN58  ", 2},
        {"@N58TD", 2},     // just below A
        {"JN/8TD", 2},     // just below 0
        {"JN5:TD", 2},     // just above 9
        {"JN58T\xC4", 2},  // codes from 128 up stay invalid after folding
        {Text("JN58T\0", 6), 2},
        {"JN58T", 2},  // a missing position counts as code 0, overriding the length error
        {"", 2},
        {"JN58TDX", 1},  // only the length is wrong
        {"JN58TD ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(locatorToDegrees(c.text).locatorError, c.locatorError);
    }
}

TEST(LocatorToDegrees, OnlyTheFirstSixCharactersAreConverted)
{
    const LocatorPosition position = locatorToDegrees("JN58TDX");
    EXPECT_EQ(position.longitudeDeg, 371.625F);
    EXPECT_EQ(position.latitudeDeg, 48.145832F);
}

TEST(SquareCentre, FourCharactersGiveTheCentreOfTheirSquare)
{
    const struct {
        const char* text;
        bool square;
        float longitudeDeg;
        float latitudeDeg;
    } cases[] = {
        {"JO40", true, 369.0F, 50.5F},  {"jo40", true, 369.0F, 50.5F}, {"KN05", true, 21.0F, 45.5F},
        {"AA00", true, 181.0F, -89.5F}, {"RR99", true, 179.0F, 89.5F}, {"SO40", false, 0, 0},
        {"JO4A", false, 0, 0},          {"JO40XP", false, 0, 0},       {"JO4", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isSquareLocator(c.text), c.square);
        const LocatorPosition position = squareCentreToDegrees(c.text);
        EXPECT_EQ(position.locatorError, c.square ? 0 : 2);
        if (c.square) {
            EXPECT_EQ(position.longitudeDeg, c.longitudeDeg);
            EXPECT_EQ(position.latitudeDeg, c.latitudeDeg);
        }
    }
}

}  // namespace
}  // namespace meridox
