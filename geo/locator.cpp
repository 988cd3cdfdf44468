#include "geo/locator.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace meridox {

namespace {

constexpr std::size_t locatorLength = 6;

// Capital letters end at R in the field positions and at X in the sub-square
// positions; a code above that is folded down to its capital so small letters
// count too. The codes are worked with as floats, as the positions are.
constexpr float firstLetter = 'A';
constexpr float lastFieldLetter = 'R';
constexpr float lastSubSquareLetter = 'X';
constexpr float caseDistance = 'a' - 'A';
constexpr float firstDigit = '0';
constexpr float lastDigit = '9';

bool outside(float code, float lowest, float highest)
{
    return code < lowest || code > highest;
}

// Every value is rounded to single on its own; the fractions of the
// sub-square centre are worked out in extended precision first. Each term
// follows from one character alone, so it is worked out once for every byte.
struct CharacterTerms {
    std::array<float, 256> fieldLon{};
    std::array<float, 256> fieldLat{};
    std::array<float, 256> squareLon{};
    std::array<float, 256> squareLat{};
    std::array<float, 256> subLon{};
    std::array<float, 256> subLat{};
    // Bit k set: the byte lies outside the class of locator position k.
    std::array<std::uint8_t, 256> outsideAt{};
};

CharacterTerms workOutTerms()
{
    using Wide = long double;
    CharacterTerms terms;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const auto code = static_cast<float>(byte);
        const float field = code > lastFieldLetter ? code - caseDistance : code;
        const float subSquare = code > lastSubSquareLetter ? code - caseDistance : code;
        // Fields A to J lie west of 20 degrees east and carry 360 more.
        auto fieldLon = static_cast<float>(20 * (Wide{field} - firstLetter) + 180);
        if (fieldLon > 360) {
            fieldLon = static_cast<float>(Wide{fieldLon} - 360);
        }
        terms.fieldLon[byte] = fieldLon;
        terms.fieldLat[byte] = static_cast<float>(10 * (Wide{field} - firstLetter) - 90);
        terms.squareLon[byte] = static_cast<float>(2 * (Wide{code} - firstDigit));
        terms.squareLat[byte] = static_cast<float>(Wide{code} - firstDigit);
        terms.subLon[byte] =
            static_cast<float>(5 * (Wide{subSquare} - firstLetter) / 60 + 2.5L / 60);
        terms.subLat[byte] =
            static_cast<float>((2.5L / 60) * (Wide{subSquare} - firstLetter) + 1.25L / 60);
        const bool outsideField = outside(field, firstLetter, lastFieldLetter);
        const bool outsideDigit = outside(code, firstDigit, lastDigit);
        const bool outsideSubSquare = outside(subSquare, firstLetter, lastSubSquareLetter);
        terms.outsideAt[byte] = static_cast<std::uint8_t>((outsideField ? 0b000011U : 0U) |
                                                          (outsideDigit ? 0b001100U : 0U) |
                                                          (outsideSubSquare ? 0b110000U : 0U));
    }
    return terms;
}

const CharacterTerms& characterTerms()
{
    static const CharacterTerms terms = workOutTerms();
    return terms;
}

}  // namespace

int locatorError(std::string_view locatorText)
{
    const CharacterTerms& terms = characterTerms();
    // A position the text does not reach counts as a character outside its class.
    const std::size_t reached = std::min(locatorText.size(), locatorLength);
    unsigned outsideAt = reached < locatorLength ? 1U << reached : 0U;
    for (std::size_t k = 0; k < reached; ++k) {
        outsideAt |= terms.outsideAt[static_cast<unsigned char>(locatorText[k])] & (1U << k);
    }
    if (outsideAt != 0) {
        return 2;
    }
    return locatorText.size() != locatorLength ? 1 : 0;
}

LocatorPosition locatorToDegrees(std::string_view locatorText)
{
    const CharacterTerms& terms = characterTerms();
    LocatorPosition position;
    position.locatorError = locatorError(locatorText);

    // A position the text does not reach keeps code 0.
    std::array<std::size_t, locatorLength> codes{};
    for (std::size_t k = 0; k < locatorLength && k < locatorText.size(); ++k) {
        codes[k] = static_cast<unsigned char>(locatorText[k]);
    }

    using Wide = long double;
    position.longitudeDeg = static_cast<float>(Wide{terms.squareLon[codes[2]]} +
                                               terms.fieldLon[codes[0]] + terms.subLon[codes[4]]);
    position.latitudeDeg = static_cast<float>(Wide{terms.squareLat[codes[3]]} +
                                              terms.fieldLat[codes[1]] + terms.subLat[codes[5]]);
    return position;
}

bool isSquareLocator(std::string_view locatorText)
{
    constexpr std::size_t squareLength = 4;
    if (locatorText.size() != squareLength) {
        return false;
    }
    const CharacterTerms& terms = characterTerms();
    unsigned outsideAt = 0;
    for (std::size_t k = 0; k < squareLength; ++k) {
        outsideAt |= terms.outsideAt[static_cast<unsigned char>(locatorText[k])] & (1U << k);
    }
    return outsideAt == 0;
}

LocatorPosition squareCentreToDegrees(std::string_view locatorText)
{
    const CharacterTerms& terms = characterTerms();
    LocatorPosition position;
    position.locatorError = isSquareLocator(locatorText) ? 0 : 2;
    std::array<std::size_t, 4> codes{};
    for (std::size_t k = 0; k < codes.size() && k < locatorText.size(); ++k) {
        codes[k] = static_cast<unsigned char>(locatorText[k]);
    }
    using Wide = long double;
    constexpr Wide squareHalfWidth = 1;
    constexpr Wide squareHalfHeight = 0.5;
    position.longitudeDeg = static_cast<float>(Wide{terms.squareLon[codes[2]]} +
                                               terms.fieldLon[codes[0]] + squareHalfWidth);
    position.latitudeDeg = static_cast<float>(Wide{terms.squareLat[codes[3]]} +
                                              terms.fieldLat[codes[1]] + squareHalfHeight);
    return position;
}

}  // namespace meridox
