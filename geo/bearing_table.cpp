#include "geo/bearing_table.hpp"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "text/number_conversion.hpp"
#include "geo/distance_steps.hpp"

namespace meridox {

namespace {

using Wide = long double;

constexpr Quadrant allQuadrants[] = {Quadrant::asIs, Quadrant::fromSouth, Quadrant::opposite,
                                     Quadrant::fromNorthWest};

// Singles in their order as a whole number, so that the singles between two
// can be halved.
std::int64_t orderOf(float value)
{
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value));
    return bits >= 0x80000000LL ? 0x80000000LL - bits : bits;
}

float singleAt(std::int64_t order)
{
    const auto bits = static_cast<std::uint32_t>(order >= 0 ? order : 0x80000000LL - order);
    return std::bit_cast<float>(bits);
}

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

Quadrant quadrantOf(float ownLonRad, float ownLatRad, float contactLonRad, float contactLatRad)
{
    if (ownLonRad < contactLonRad && ownLatRad > contactLatRad) {
        return Quadrant::fromSouth;
    }
    if (ownLonRad >= contactLonRad && ownLatRad >= contactLatRad) {
        return Quadrant::opposite;
    }
    if (ownLonRad > contactLonRad && ownLatRad < contactLatRad) {
        return Quadrant::fromNorthWest;
    }
    return Quadrant::asIs;
}

float wholeBearing(float sinBearing, Quadrant quadrant)
{
    float bearing = bearingAngle(sinBearing);
    switch (quadrant) {
        case Quadrant::fromSouth: bearing = static_cast<float>(180 - Wide{bearing}); break;
        case Quadrant::opposite: bearing = static_cast<float>(Wide{bearing} + 180); break;
        case Quadrant::fromNorthWest: bearing = static_cast<float>(360 - Wide{bearing}); break;
        case Quadrant::asIs: break;
    }
    if (bearing >= 360) {
        bearing = static_cast<float>(Wide{bearing} - 360);
    }
    return roundHalfEven(bearing);
}

BearingTable::BearingTable()
{
    for (const Quadrant quadrant : allQuadrants) {
        steps_[static_cast<std::size_t>(quadrant)] = build(quadrant);
    }
}

const BearingTable& BearingTable::shared()
{
    static const BearingTable table;
    return table;
}

int BearingTable::bucketOf(float sinBearing)
{
    // sinBearing lies in (-1, 1).
    return static_cast<int>((double{sinBearing} + 1) * (buckets / 2.0));
}

BearingTable::Steps BearingTable::build(Quadrant quadrant)
{
    // The whole degrees change where the bearing before the quadrant passes a
    // half degree, and the quadrant's wrap or sign can change them at 0; the
    // roundings of the single steps move that place by far less than a
    // thousandth of a degree. Within such a bracket the result changes once,
    // and the change is found by halving.
    constexpr double bracket = 0.001;
    constexpr double degree = 3.14159265358979323846 / 180;
    const auto at = [quadrant](std::int64_t order) {
        return meridox::wholeBearing(singleAt(order), quadrant);
    };
    Steps steps;
    const float first = std::nextafter(-1.0F, 0.0F);
    steps.values.push_back(at(orderOf(first)));
    // The half degrees from -89.5 to 89.5 in turn, and 0 between -0.5 and 0.5.
    for (int place = -90; place <= 90; ++place) {
        const double centre = place < 0 ? place + 0.5 : place > 0 ? place - 0.5 : 0.0;
        std::int64_t low = orderOf(static_cast<float>(std::sin((centre - bracket) * degree)));
        std::int64_t high = orderOf(static_cast<float>(std::sin((centre + bracket) * degree)));
        const float lowValue = at(low);
        if (sameBits(lowValue, at(high))) {
            continue;
        }
        while (high - low > 1) {
            const std::int64_t middle = low + (high - low) / 2;
            if (sameBits(at(middle), lowValue)) {
                low = middle;
            } else {
                high = middle;
            }
        }
        steps.changesAt.push_back(singleAt(high));
        steps.values.push_back(at(high));
    }
    if (steps.changesAt.size() > 0xFF) {
        throw std::logic_error("bearing table: too many changes");
    }
    std::size_t next = 0;
    for (int bucket = 0; bucket <= buckets; ++bucket) {
        const double start = -1 + bucket * (2.0 / buckets);
        while (next < steps.changesAt.size() && steps.changesAt[next] < start) {
            ++next;
        }
        steps.firstChange[static_cast<std::size_t>(bucket)] = static_cast<std::uint8_t>(next);
    }
    return steps;
}

float BearingTable::wholeBearing(float sinBearing, Quadrant quadrant) const
{
    // Zero has two signs, which the comparisons do not tell apart.
    if (!(sinBearing > -1 && sinBearing < 1) || sinBearing == 0) {
        return meridox::wholeBearing(sinBearing, quadrant);
    }
    const Steps& steps = steps_[static_cast<std::size_t>(quadrant)];
    const std::size_t count = steps.changesAt.size();
    std::size_t next = steps.firstChange[static_cast<std::size_t>(bucketOf(sinBearing))];
    while (next > 0 && steps.changesAt[next - 1] > sinBearing) {
        --next;
    }
    while (next < count && steps.changesAt[next] <= sinBearing) {
        ++next;
    }
    return steps.values[next];
}

}  // namespace meridox
