#include "geo/contest_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Column and row of a locator the rule takes, as RuleDistances counts them.
struct Place {
    std::size_t column;
    std::size_t row;
};

Place placeOf(std::string_view locator) noexcept
{
    const auto field = [&](std::size_t k) { return static_cast<std::size_t>(locator[k] - 'A'); };
    const auto digit = [&](std::size_t k) { return static_cast<std::size_t>(locator[k] - '0'); };
    if (locator.size() == 4) {
        constexpr std::size_t squares = 18 * 10 * 24;
        return {squares + field(0) * 10 + digit(2), squares + field(1) * 10 + digit(3)};
    }
    return {(field(0) * 10 + digit(2)) * 24 + field(4), (field(1) * 10 + digit(3)) * 24 + field(5)};
}

constexpr std::size_t firstKnown = 256;  // a power of two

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

const std::optional<LocatorCentre>& RuleDistances::changeOwn(std::string_view ownLocator)
{
    if (ownSet_ && ownLocator == ownLocator_) {
        return own_;
    }
    ownSet_ = true;
    ownLocator_ = std::string(ownLocator);
    own_ = locatorCentre(ownLocator);
    if (own_) {
        const double latitude = radians(own_->latitudeDeg);
        ownSine_ = std::sin(latitude);
        ownCosine_ = std::cos(latitude);
    }
    gaps_.assign(places, Gap{});
    known_.clear();
    knownUsed_ = 0;
    return own_;
}

std::optional<double> RuleDistances::learn(std::string_view contactLocator, std::uint64_t locator)
{
    if (known_.empty()) {
        known_.resize(firstKnown);
    } else if ((knownUsed_ + 1) * 2 > known_.size()) {
        growKnown();
    }
    const std::size_t mask = known_.size() - 1;
    std::size_t at = slotOf(locator, mask);
    while (known_[at].locator != 0) {
        at = (at + 1) & mask;
    }
    const std::optional<double> km = workedOut(contactLocator);
    known_[at] = {locator, km.has_value(), km.value_or(0)};
    ++knownUsed_;
    return km;
}

void RuleDistances::growKnown()
{
    std::vector<Known> old(known_.size() * 2);
    old.swap(known_);
    const std::size_t mask = known_.size() - 1;
    for (const Known& entry : old) {
        if (entry.locator == 0) {
            continue;
        }
        std::size_t at = slotOf(entry.locator, mask);
        while (known_[at].locator != 0) {
            at = (at + 1) & mask;
        }
        known_[at] = entry;
    }
}

std::optional<double> RuleDistances::workedOut(std::string_view contactLocator)
{
    if (!ruleTakes(contactLocator)) {
        return std::nullopt;
    }
    if (rows_.empty()) {
        rows_.resize(places);
    }
    const Place place = placeOf(contactLocator);
    Row& row = rows_[place.row];
    Gap& gap = gaps_[place.column];
    if (!row.known || !gap.known) {
        const LocatorCentre contact = *locatorCentre(contactLocator);
        const double latitude = radians(contact.latitudeDeg);
        row = {true, std::sin(latitude), std::cos(latitude)};
        gap = {true, std::cos(gapRadians(*own_, contact))};
    }
    return kmOfCosine(ownSine_ * row.sine + ownCosine_ * row.cosine * gap.cosine);
}

}  // namespace meridox
