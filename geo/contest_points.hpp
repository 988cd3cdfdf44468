#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

// The contest rule's distances: locator centres in double precision, the
// law of cosines and 111.2 km for each degree of the central angle. Apart
// from the data file's distance, which keeps its own sphere and rounding.

// A place in degrees: longitude east from -180 to 180, latitude north.
struct LocatorCentre {
    double longitudeDeg = 0;
    double latitudeDeg = 0;
};

// Whether the rule takes a locator: capitals only (A to R, two digits, A to
// X), four or six characters.
[[nodiscard]] bool ruleTakes(std::string_view locator) noexcept;

// The centre of the subsquare of a six-character locator or of the square
// of a four-character one; nothing for a locator the rule does not take.
[[nodiscard]] std::optional<LocatorCentre> locatorCentre(std::string_view locator) noexcept;

inline constexpr double ruleKmPerDegree = 111.2;

// The central angle by the law of cosines, its cosine clamped to [-1, 1],
// in degrees times 111.2.
[[nodiscard]] double ruleKm(const LocatorCentre& from, const LocatorCentre& to) noexcept;

// Nothing when either locator is not one the rule takes.
[[nodiscard]] std::optional<double> ruleKm(std::string_view ownLocator,
                                           std::string_view contactLocator) noexcept;

// One point for every kilometre begun: the km truncated, plus 1.
[[nodiscard]] long rulePoints(double km) noexcept;

// The true initial great-circle course from one centre to the other, in
// degrees from north clockwise, 0 up to 360; 0 for the same place.
[[nodiscard]] double trueBearingDeg(const LocatorCentre& from, const LocatorCentre& to) noexcept;

// The rule's km for the contacts of a log, the same bit for bit as ruleKm:
// the sine and cosine of the own locator's latitude, and those of each
// contact locator's row and the cosine of its column's gap, are worked out
// once, and so is the km of each contact locator; a new own locator clears
// the gaps and the km.
class RuleDistances {
public:
    // Nothing when the rule does not take the own locator.
    const std::optional<LocatorCentre>& setOwn(std::string_view ownLocator)
    {
        // Called for every contact with the same few bytes.
        if (ownSet_ && ownLocator.size() == 6 && ownLocator_.size() == 6 &&
            std::memcmp(ownLocator.data(), ownLocator_.data(), 6) == 0) {
            return own_;
        }
        return changeOwn(ownLocator);
    }
    // From the own locator set last; nothing when either is not taken.
    [[nodiscard]] std::optional<double> km(std::string_view contactLocator)
    {
        // A log names few locators again and again.
        if (!own_ || (contactLocator.size() != 4 && contactLocator.size() != 6)) {
            return std::nullopt;
        }
        const std::uint64_t locator = locatorKey(contactLocator);
        if (!known_.empty()) {
            const std::size_t mask = known_.size() - 1;
            for (std::size_t at = slotOf(locator, mask); known_[at].locator != 0;
                 at = (at + 1) & mask) {
                if (known_[at].locator == locator) {
                    return known_[at].taken ? std::optional<double>(known_[at].km) : std::nullopt;
                }
            }
        }
        return learn(contactLocator, locator);
    }

    // Subsquare rows or columns (18 fields of 10 squares of 24), then squares.
    static constexpr std::size_t places = 18 * 10 * 24 + 18 * 10;

private:
    struct Row {
        bool known = false;
        double sine = 0;
        double cosine = 0;
    };
    struct Gap {
        bool known = false;
        double cosine = 0;
    };
    // A contact locator's bytes, then its size in the last byte; 0 for a free slot.
    struct Known {
        std::uint64_t locator = 0;
        bool taken = false;
        double km = 0;
    };
    const std::optional<LocatorCentre>& changeOwn(std::string_view ownLocator);
    // The bytes of a locator of four or six, then its size in the last byte.
    [[nodiscard]] static std::uint64_t locatorKey(std::string_view contactLocator) noexcept
    {
        char bytes[sizeof(std::uint64_t)] = {};
        if (contactLocator.size() == 4) {
            std::memcpy(bytes, contactLocator.data(), 4);
        } else {
            std::memcpy(bytes, contactLocator.data(), 6);
        }
        bytes[sizeof bytes - 1] = static_cast<char>(contactLocator.size());
        std::uint64_t locator = 0;
        std::memcpy(&locator, bytes, sizeof locator);
        return locator;
    }
    [[nodiscard]] static std::size_t slotOf(std::uint64_t locator, std::size_t mask) noexcept
    {
        return static_cast<std::size_t>((locator * 0x9e3779b97f4a7c15ULL) >> 40) & mask;
    }
    // A locator not known yet: its km worked out and kept.
    [[nodiscard]] std::optional<double> learn(std::string_view contactLocator,
                                              std::uint64_t locator);
    [[nodiscard]] std::optional<double> workedOut(std::string_view contactLocator);
    void growKnown();

    std::string ownLocator_;
    bool ownSet_ = false;
    std::optional<LocatorCentre> own_;
    double ownSine_ = 0;
    double ownCosine_ = 0;
    std::vector<Row> rows_;
    std::vector<Gap> gaps_;
    std::vector<Known> known_;
    std::size_t knownUsed_ = 0;
};

}  // namespace meridox
