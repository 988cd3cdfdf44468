#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace meridox {

// How the bearing before its quadrant becomes the bearing from north; chosen
// by comparing the stored radians of both places, not from the course.
enum class Quadrant : std::uint8_t {
    asIs,          // east of the own place, not south of it
    fromSouth,     // 180 - b: east and south
    opposite,      // b + 180: west (or the same longitude) and south (or level)
    fromNorthWest  // 360 - b: west and north
};

[[nodiscard]] Quadrant quadrantOf(float ownLonRad, float ownLatRad, float contactLonRad,
                                  float contactLatRad);

// The whole bearing as the steps give it from the sine of the bearing: the
// bearing step, the quadrant, the wrap at 360 and the rounding, each rounded
// to single as it is stored.
[[nodiscard]] float wholeBearing(float sinBearing, Quadrant quadrant);

// wholeBearing looked up: for each quadrant, the singles from -1 to 1 at which
// the result changes, found once with wholeBearing itself. The whole degrees
// only change at about 180 places, so a lookup takes a few comparisons where
// the bearing step takes an arc tangent, a root and a division.
class BearingTable {
public:
    BearingTable();
    [[nodiscard]] float wholeBearing(float sinBearing, Quadrant quadrant) const;

    // Built on first use; the same for every run.
    [[nodiscard]] static const BearingTable& shared();

private:
    // Buckets of equal width over -1 to 1, each with the first change at or
    // after its start (only a hint: the lookup moves on from it as needed).
    static constexpr int buckets = 4096;

    struct Steps {
        std::vector<float> changesAt;  // ascending
        std::vector<float> values;     // values[k]: from changesAt[k - 1] on
        std::array<std::uint8_t, buckets + 1> firstChange{};
    };
    [[nodiscard]] static int bucketOf(float sinBearing);
    static Steps build(Quadrant quadrant);

    std::array<Steps, 4> steps_;
};

}  // namespace meridox
