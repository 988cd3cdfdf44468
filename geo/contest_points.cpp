#include "geo/contest_points.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace meridox {

namespace {

bool within(char c, char lowest, char highest) noexcept
{
    return c >= lowest && c <= highest;
}

double radians(double degrees) noexcept
{
    return degrees * std::numbers::pi / 180;
}

double gapRadians(const LocatorCentre& from, const LocatorCentre& to) noexcept
{
    return radians(to.longitudeDeg - from.longitudeDeg);
}

// The angle from the cosine's terms, as km.
double kmOfCosine(double cosine) noexcept
{
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    return angle * 180 / std::numbers::pi * ruleKmPerDegree;
}

}  // namespace

bool ruleTakes(std::string_view locator) noexcept
{
    if (locator.size() != 4 && locator.size() != 6) {
        return false;
    }
    return within(locator[0], 'A', 'R') && within(locator[1], 'A', 'R') &&
           within(locator[2], '0', '9') && within(locator[3], '0', '9') &&
           (locator.size() == 4 || (within(locator[4], 'A', 'X') && within(locator[5], 'A', 'X')));
}

std::optional<LocatorCentre> locatorCentre(std::string_view locator) noexcept
{
    if (!ruleTakes(locator)) {
        return std::nullopt;
    }
    // Field and square give their south-west corner.
    LocatorCentre centre;
    centre.longitudeDeg = 20.0 * (locator[0] - 'A') - 180 + 2.0 * (locator[2] - '0');
    centre.latitudeDeg = 10.0 * (locator[1] - 'A') - 90 + (locator[3] - '0');
    if (locator.size() == 4) {
        centre.longitudeDeg += 1;
        centre.latitudeDeg += 0.5;
    } else {
        centre.longitudeDeg += (locator[4] - 'A' + 0.5) * 5 / 60;
        centre.latitudeDeg += (locator[5] - 'A' + 0.5) * 2.5 / 60;
    }
    return centre;
}

double ruleKm(const LocatorCentre& from, const LocatorCentre& to) noexcept
{
    const double fromLat = radians(from.latitudeDeg);
    const double toLat = radians(to.latitudeDeg);
    return kmOfCosine(std::sin(fromLat) * std::sin(toLat) +
                      std::cos(fromLat) * std::cos(toLat) * std::cos(gapRadians(from, to)));
}

std::optional<double> ruleKm(std::string_view ownLocator, std::string_view contactLocator) noexcept
{
    const auto own = locatorCentre(ownLocator);
    const auto contact = locatorCentre(contactLocator);
    if (!own || !contact) {
        return std::nullopt;
    }
    return ruleKm(*own, *contact);
}

long rulePoints(double km) noexcept
{
    return static_cast<long>(std::floor(km)) + 1;
}

double trueBearingDeg(const LocatorCentre& from, const LocatorCentre& to) noexcept
{
    const double fromLat = radians(from.latitudeDeg);
    const double toLat = radians(to.latitudeDeg);
    const double gap = radians(to.longitudeDeg - from.longitudeDeg);
    const double east = std::sin(gap) * std::cos(toLat);
    const double north =
        std::cos(fromLat) * std::sin(toLat) - std::sin(fromLat) * std::cos(toLat) * std::cos(gap);
    if (east == 0 && north == 0) {
        return 0;
    }
    const double degrees = std::atan2(east, north) * 180 / std::numbers::pi;
    // A course a hair west of north must not come out as 360.
    const double fromNorth = degrees < 0 ? degrees + 360 : degrees;
    return fromNorth < 360 ? fromNorth : 0;
}

}  // namespace meridox
