#pragma once

#include "common/text.hpp"

namespace meridox {

// What links one computation to the next: the distance of the latest completed
// computation is delivered again when a locator is rejected.
struct DistanceState {
    float distanceValue = 0;
    float bearingValue = 0;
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
