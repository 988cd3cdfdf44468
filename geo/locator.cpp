#include "geo/locator.hpp"

#include <array>
#include <cstddef>

#include "common/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t locatorLength = 6;

// Capital letters end at R in the field positions and at X in the sub-square
// positions; a code above that is folded down by 32 so small letters count too.
constexpr float lastFieldLetter = 82;      // R
constexpr float lastSubSquareLetter = 88;  // X
constexpr float caseDistance = 32;

bool outside(float code, float lowest, float highest)
{
    return code < lowest || code > highest;
}

}  // namespace

LocatorPosition locatorToDegrees(const Text& locatorText)
{
    LocatorPosition position;
    if (locatorText.size() != locatorLength) {
        position.locatorError = 1;
    }

    // A position the text does not reach keeps code 0 and is then rejected.
    std::array<float, locatorLength> codes{};
    for (std::size_t k = 0; k < locatorLength && k < locatorText.size(); ++k) {
        codes[k] = static_cast<float>(codeAt(locatorText, k));
    }
    float c1 = codes[0];
    float c2 = codes[1];
    const float c3 = codes[2];
    const float c4 = codes[3];
    float c5 = codes[4];
    float c6 = codes[5];
    if (c1 > lastFieldLetter) {
        c1 -= caseDistance;
    }
    if (c2 > lastFieldLetter) {
        c2 -= caseDistance;
    }
    if (c5 > lastSubSquareLetter) {
        c5 -= caseDistance;
    }
    if (c6 > lastSubSquareLetter) {
        c6 -= caseDistance;
    }

    // Every value is rounded to single on its own; the fractions of the
    // sub-square centre are worked out in extended precision first.
    using Wide = long double;
    if (outside(c1, 65, lastFieldLetter)) {
        position.locatorError = 2;
    }
    // Fields A to J lie west of 20 degrees east and carry 360 more.
    auto fieldLon = static_cast<float>(20 * (Wide{c1} - 65) + 180);
    if (fieldLon > 360) {
        fieldLon = static_cast<float>(Wide{fieldLon} - 360);
    }
    if (outside(c2, 65, lastFieldLetter)) {
        position.locatorError = 2;
    }
    const auto fieldLat = static_cast<float>(10 * (Wide{c2} - 65) - 90);
    if (outside(c3, 48, 57)) {
        position.locatorError = 2;
    }
    const auto squareLon = static_cast<float>(2 * (Wide{c3} - 48));
    if (outside(c4, 48, 57)) {
        position.locatorError = 2;
    }
    const auto squareLat = static_cast<float>(Wide{c4} - 48);
    if (outside(c5, 65, lastSubSquareLetter)) {
        position.locatorError = 2;
    }
    const auto subLon = static_cast<float>(5 * (Wide{c5} - 65) / 60 + 2.5L / 60);
    if (outside(c6, 65, lastSubSquareLetter)) {
        position.locatorError = 2;
    }
    const auto subLat = static_cast<float>((2.5L / 60) * (Wide{c6} - 65) + 1.25L / 60);

    position.longitudeDeg = static_cast<float>(Wide{squareLon} + fieldLon + subLon);
    position.latitudeDeg = static_cast<float>(Wide{squareLat} + fieldLat + subLat);
    return position;
}

}  // namespace meridox
