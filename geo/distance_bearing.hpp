#pragma once

#include <cstdint>
#include <vector>

#include "common/text.hpp"

namespace meridox {

// Sines and cosines already taken in a run, looked up by the single that
// determines the angle exactly: a log names the same latitudes and
// longitudes again and again. Direct-mapped, so its size never grows.
class SineCosineMemo {
public:
    struct Pair {
        long double sine = 0;
        long double cosine = 0;
    };
    // angle must follow from key alone for as long as the memo is not cleared.
    [[nodiscard]] Pair lookup(float key, long double angle);
    void clear() noexcept { keys_.clear(); }

private:
    struct Key {
        std::uint32_t bits = 0;
        bool filled = false;
    };
    std::vector<Key> keys_;
    std::vector<Pair> pairs_;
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

}  // namespace meridox
