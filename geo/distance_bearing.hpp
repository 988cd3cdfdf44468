#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "text/text.hpp"

namespace meridox {

// What a run keeps of the contact locators' columns and rows of sub-squares,
// one entry for each that a valid locator can name: a log names the same ones
// again and again. The longitude entries depend on the own locator, so the
// memo is cleared when that changes.
template <class Terms>
class PlaceMemo {
public:
    // Fields A to R, squares 0 to 9, sub-squares A to X.
    static constexpr std::size_t places = std::size_t{18} * 10 * 24;
    // place must be below places.
    [[nodiscard]] Terms& at(std::size_t place)
    {
        if (entries_.empty()) {
            entries_.resize(places);
        }
        return entries_[place];
    }
    void clear() noexcept { entries_.clear(); }

private:
    std::vector<Terms> entries_;
};

// The sines and cosines of one column or row of sub-squares, in extended
// precision as the steps take them. A place not yet worked out has no
// radians (NaN).
struct LongitudeTerms {
    float radians = std::numeric_limits<float>::quiet_NaN();
    // Of the gap between the own and the contact's longitude.
    long double sinGap = 0;
    long double cosGap = 0;
};

struct LatitudeTerms {
    float radians = std::numeric_limits<float>::quiet_NaN();
    long double sine = 0;
    long double cosine = 0;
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

// What one run keeps for the contacts that follow: the own locator's terms
// and the places of the contact locators worked out so far.
struct DistanceState {
    // A four-character locator stands for its square's centre (EDI), not
    // for a locator rejected.
    bool squareCentres = false;
    OwnLocatorEnd own;
    PlaceMemo<LongitudeTerms> longitudes;
    PlaceMemo<LatitudeTerms> latitudes;
};

// The own locator is looked at first; when it is rejected, the contact's is not.
enum class RejectedLocator { none, own, contact };

struct DistanceBearing {
    float distanceValue = 0;  // whole km
    float bearingValue = 0;   // whole degrees
    // A rejected locator gives 0 and 0, never another contact's distance.
    RejectedLocator rejected = RejectedLocator::none;
};

// Great-circle distance (whole km, radius 6368) and bearing (whole degrees)
// from ownLocator to contactLocator, rounded step by step in single precision.
[[nodiscard]] DistanceBearing computeDistanceBearing(const Text& ownLocator,
                                                     std::string_view contactLocator,
                                                     DistanceState& state);

}  // namespace meridox
