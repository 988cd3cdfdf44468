// Checks that distance and bearing in double precision give the singles of
// the extended-precision computation, bit for bit:
//
//   meridox_distance_check steps        every single from -1 to 1 through the
//                                       central angle (and the sine of it that
//                                       the bearing takes) and the bearing step
//   meridox_distance_check bearings     every single from -1 to 1 through the
//                                       bearing table, in all four quadrants
//   meridox_distance_check OWN ...      every valid contact locator against each
//                                       own locator, through the whole
//                                       computation, against an extended model
//
// Too slow for the test suite (minutes of CPU); the suite samples the same.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "geo/distance_bearing.hpp"
#include "geo/distance_steps.hpp"
#include "geo/locator.hpp"
#include "text/number_conversion.hpp"

namespace {

using Wide = long double;

unsigned workerCount()
{
    return std::max(1U, std::thread::hardware_concurrency());
}

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Runs check(value) for every single of magnitude up to just above 1, both
// signs, on all cores; check gives how many comparisons it made and how many
// of them differed. Prints the totals under name; 0 when none differed.
template <typename Check>
int overEverySingle(const char* name, Check check)
{
    const std::uint32_t last = std::bit_cast<std::uint32_t>(1.0F) + 16;
    std::atomic<std::uint64_t> compared{0};
    std::atomic<std::uint64_t> differing{0};
    std::vector<std::thread> workers;
    const unsigned count = workerCount();
    workers.reserve(count);
    for (unsigned w = 0; w < count; ++w) {
        workers.emplace_back([&, w] {
            std::uint64_t local = 0;
            std::uint64_t bad = 0;
            for (std::uint32_t bits = w; bits <= last; bits += count) {
                for (const std::uint32_t sign : {0U, 0x80000000U}) {
                    const auto [made, failed] = check(std::bit_cast<float>(bits | sign), bad);
                    local += made;
                    bad += failed;
                }
            }
            compared += local;
            differing += bad;
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    std::printf("%s: %llu comparisons, %llu differing\n", name,
                static_cast<unsigned long long>(compared.load()),
                static_cast<unsigned long long>(differing.load()));
    return differing.load() == 0 ? 0 : 1;
}

struct Counts {
    std::uint64_t made = 0;
    std::uint64_t failed = 0;
};

// Every single of magnitude up to just above 1, both signs.
int checkSteps()
{
    return overEverySingle("steps", [](float value, std::uint64_t badSoFar) {
        const bool angleSame =
            sameBits(meridox::centralAngle(value), meridox::centralAngleWide(value));
        const bool bearingSame =
            sameBits(meridox::bearingAngle(value), meridox::bearingWide(value));
        const bool same = angleSame && bearingSame;
        if (!same && badSoFar < 5) {
            std::printf("differs at %a (%s)\n", static_cast<double>(value),
                        angleSame ? "bearing" : "central angle");
        }
        return Counts{2, same ? 0U : 1U};
    });
}

float toRadians(float degrees)
{
    return static_cast<float>(Wide{degrees} / 180 * meridox::piValue);
}

// The whole bearing from its sine in extended precision, with the quadrant
// taken from how the own place lies to the contact's.
float modelBearing(float sinBearing, bool west, bool east, bool south, bool north)
{
    float bearing = meridox::bearingWide(sinBearing);
    if (west && north) {
        bearing = static_cast<float>(180 - Wide{bearing});
    }
    if (!west && !south) {
        bearing = static_cast<float>(Wide{bearing} + 180);
    }
    if (east && south) {
        bearing = static_cast<float>(360 - Wide{bearing});
    }
    if (bearing >= 360) {
        bearing = static_cast<float>(Wide{bearing} - 360);
    }
    return meridox::roundHalfEven(bearing);
}

// Every single of magnitude up to just above 1, both signs, in each quadrant.
int checkBearings()
{
    struct Case {
        float ownLon, ownLat, contactLon, contactLat;
        bool west, east, south, north;
    };
    // One placement of the own place for each quadrant rule, and the same place.
    constexpr Case cases[] = {
        {0.1F, 0.5F, 0.2F, 0.6F, true, false, true, false},
        {0.1F, 0.5F, 0.2F, 0.4F, true, false, false, true},
        {0.2F, 0.5F, 0.1F, 0.4F, false, true, false, true},
        {0.2F, 0.5F, 0.1F, 0.6F, false, true, true, false},
        {0.1F, 0.5F, 0.1F, 0.5F, false, false, false, false},
    };
    return overEverySingle("bearings", [&cases](float value, std::uint64_t badSoFar) {
        Counts counts;
        const float bearing = meridox::bearingAngle(value);
        for (const Case& c : cases) {
            const float want = modelBearing(value, c.west, c.east, c.south, c.north);
            const float got = meridox::roundHalfEven(
                meridox::bearingFromNorth(bearing, c.ownLon, c.ownLat, c.contactLon, c.contactLat));
            if (!sameBits(got, want)) {
                if (badSoFar + counts.failed < 5) {
                    std::printf("differs at %a with the own place at %g %g\n",
                                static_cast<double>(value), static_cast<double>(c.ownLon),
                                static_cast<double>(c.ownLat));
                }
                ++counts.failed;
            }
            ++counts.made;
        }
        return counts;
    });
}

// The whole computation in extended precision, every sine and cosine taken anew.
struct Model {
    float distance = 0;
    float bearing = 0;
    float cosAngle = 0;
    float centralAngle = 0;
    float sinBearing = 0;
};

Model model(const meridox::LocatorPosition& own, const meridox::LocatorPosition& contact)
{
    const float ownLon = toRadians(own.longitudeDeg);
    const float ownLat = toRadians(own.latitudeDeg);
    const float lon = toRadians(contact.longitudeDeg);
    const float lat = toRadians(contact.latitudeDeg);
    const Wide gap = std::fabs(Wide{ownLon} - lon);
    Model m;
    m.cosAngle = static_cast<float>(std::cos(Wide{ownLat}) * std::cos(gap) * std::cos(Wide{lat}) +
                                    std::sin(Wide{lat}) * std::sin(Wide{ownLat}));
    m.centralAngle = meridox::centralAngleWide(m.cosAngle);
    const auto raw = static_cast<float>(6368 * Wide{m.centralAngle});
    m.sinBearing = meridox::sinBearingWide(std::sin(gap), std::cos(Wide{lat}), m.centralAngle);
    m.distance = meridox::roundHalfEven(static_cast<float>(0.5L + raw));
    m.bearing = modelBearing(m.sinBearing, ownLon<lon, ownLon> lon, ownLat<lat, ownLat> lat);
    return m;
}

int checkLocators(const std::vector<std::string>& owns)
{
    constexpr int fields = 18;
    std::atomic<std::uint64_t> compared{0};
    std::atomic<std::uint64_t> differing{0};
    for (const std::string& ownText : owns) {
        const meridox::Text ownLocator = ownText;
        const meridox::LocatorPosition own = meridox::locatorToDegrees(ownLocator);
        if (own.locatorError != 0) {
            std::printf("%s: not a valid locator\n", ownText.c_str());
            return 2;
        }
        std::vector<std::thread> workers;
        workers.reserve(fields);
        // One worker for each first letter, each with a state of its own.
        for (int first = 0; first < fields; ++first) {
            workers.emplace_back([&, first] {
                meridox::DistanceState state;
                std::uint64_t local = 0;
                std::uint64_t bad = 0;
                std::string locator = "AA00AA";
                locator[0] = static_cast<char>('A' + first);
                for (int second = 0; second < fields; ++second) {
                    locator[1] = static_cast<char>('A' + second);
                    for (int square = 0; square < 100; ++square) {
                        locator[2] = static_cast<char>('0' + square / 10);
                        locator[3] = static_cast<char>('0' + square % 10);
                        for (int sub = 0; sub < 24 * 24; ++sub) {
                            locator[4] = static_cast<char>('A' + sub / 24);
                            locator[5] = static_cast<char>('A' + sub % 24);
                            const meridox::DistanceBearing got =
                                meridox::computeDistanceBearing(ownLocator, locator, state);
                            const Model want = model(own, meridox::locatorToDegrees(locator));
                            const bool same = got.rejected == meridox::RejectedLocator::none &&
                                              sameBits(got.distanceValue, want.distance) &&
                                              sameBits(got.bearingValue, want.bearing);
                            if (!same && bad++ < 5) {
                                std::printf("%s to %s differs\n", ownText.c_str(), locator.c_str());
                            }
                            ++local;
                        }
                    }
                }
                compared += local;
                differing += bad;
            });
        }
        for (auto& worker : workers) {
            worker.join();
        }
        std::printf("%s: done\n", ownText.c_str());
        (void)std::fflush(stdout);
    }
    std::printf("locators: %llu contacts, %llu differing\n",
                static_cast<unsigned long long>(compared.load()),
                static_cast<unsigned long long>(differing.load()));
    return differing.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "steps") == 0) {
        return checkSteps();
    }
    if (argc == 2 && std::strcmp(argv[1], "bearings") == 0) {
        return checkBearings();
    }
    if (argc >= 2) {
        return checkLocators(std::vector<std::string>(argv + 1, argv + argc));
    }
    (void)std::fprintf(stderr,
                       "usage: meridox_distance_check steps | bearings | OWN_LOCATOR ...\n");
    return 2;
}
