#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/text.hpp"

namespace meridox {

// Sines and cosines already taken in a run, one place for every column (or
// row) of sub-squares that a valid locator names: a log names the same
// latitudes and longitudes again and again.
class SineCosineMemo {
public:
    // Fields A to R, squares 0 to 9, sub-squares A to X.
    static constexpr std::size_t places = std::size_t{18} * 10 * 24;
    struct Pair {
        long double sine = 0;
        long double cosine = 0;
    };
    // angle must follow from place alone for as long as the memo is not cleared.
    [[nodiscard]] Pair lookup(std::size_t place, long double angle);
    void clear() noexcept { slots_.clear(); }

private:
    struct Slot {
        bool filled = false;
        Pair pair;
    };
    std::vector<Slot> slots_;
};

// The own locator's end of the computation, the same for every contact of a
// run: worked out again only when the locator text changes.
struct OwnLocatorEnd {
    Text locator;
    bool known = false;
    bool valid = false;
    float longitudeRad = 0;
    float latitudeRad = 0;
    long double sinLatitude = 0;
    long double cosLatitude = 0;
};

// What links one computation to the next: the distance of the latest completed
// computation is delivered again when a locator is rejected.
struct DistanceState {
    float distanceValue = 0;
    float bearingValue = 0;
    OwnLocatorEnd own;
    SineCosineMemo latitudes;      // by the contact's latitude
    SineCosineMemo longitudeGaps;  // by the contact's longitude, for the own locator
};

struct DistanceBearing {
    Text distanceText;
    Text bearingText;
    // Intermediate values, kept for inspection.
    float cosAngle = 0;
    float centralAngle = 0;
    float rawDistance = 0;
    float sinBearing = 0;
    bool completed = false;  // false when a locator was rejected
};

// Great-circle distance (whole km, radius 6368) and bearing (whole degrees)
// from ownLocator to contactLocator, rounded step by step in single precision.
[[nodiscard]] DistanceBearing computeDistanceBearing(const Text& ownLocator,
                                                     const Text& contactLocator,
                                                     DistanceState& state);

// The same with the texts into distanceText and bearingText, which keep their
// buffers; true when the computation completed.
bool computeDistanceBearing(const Text& ownLocator, std::string_view contactLocator,
                            DistanceState& state, Text& distanceText, Text& bearingText);

}  // namespace meridox
