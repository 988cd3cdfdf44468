#include "text/number_conversion.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

#include "text/character_classes.hpp"

namespace meridox {

namespace {

// Digits kept from the exact expansion, and digits that are shown.
constexpr int expandedDigits = 18;
constexpr std::size_t shownDigits = 7;
// Places on either side of the point that the fixed form may use.
constexpr int fixedPlaces = 7;
// Below this every whole number has at most shownDigits digits.
constexpr float wholeDigitsBelow = 10000000.0F;

constexpr int maxExponentRead = 9999;
constexpr std::uint32_t radixSignBit = 0x8000;
constexpr std::uint32_t maxRadixValue = 0xFFFF;
constexpr int radixModulus = 0x10000;

// Value = 0.digits times ten to the power of exponent; the first digit is not zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The first 18 significant digits of a finite float above zero, rounded half
// to even from its exact binary value.
DecimalDigits expandedDecimal(float magnitude)
{
    // d.ddddddddddddddddde+dd
    char scientific[32];
    const char* const end = std::to_chars(std::begin(scientific), std::end(scientific), magnitude,
                                          std::chars_format::scientific, expandedDigits - 1)
                                .ptr;
    DecimalDigits result;
    result.digits.assign(1, scientific[0]);
    result.digits.append(scientific + 2, expandedDigits - 1);
    const char* exponent = scientific + 1 + expandedDigits + 1;
    if (*exponent == '+') {
        ++exponent;
    }
    std::from_chars(exponent, end, result.exponent);
    ++result.exponent;
    return result;
}

// One unit more in the last digit; a carry out of the first digit moves the point.
void addOneToLast(DecimalDigits& value)
{
    for (auto it = value.digits.rbegin(); it != value.digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    value.digits.insert(value.digits.begin(), '1');
    value.digits.pop_back();
    ++value.exponent;
}

void roundHalfUpTo(DecimalDigits& value, std::size_t count)
{
    auto& digits = value.digits;
    if (digits.size() <= count) {
        return;
    }
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
        addOneToLast(value);
    }
}

Text formatDigits(const DecimalDigits& value)
{
    const std::string& digits = value.digits;
    const int count = static_cast<int>(digits.size());
    const int exponent = value.exponent;
    const auto at = [](int position) { return static_cast<std::size_t>(position); };
    Text text;
    if (exponent >= count && exponent <= fixedPlaces) {
        text = digits;
        text.append(at(exponent - count), '0');
    } else if (exponent < count && count - exponent <= fixedPlaces) {
        if (exponent >= 1) {
            text = digits.substr(0, at(exponent)) + '.' + digits.substr(at(exponent));
        } else {
            text = '.';
            text.append(at(-exponent), '0');
            text += digits;
        }
    } else {
        text = digits.substr(0, 1);
        if (count > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += 'E';
        text += exponent - 1 >= 0 ? '+' : '-';
        text += std::to_string(std::abs(exponent - 1));
    }
    return text;
}

bool isExponentLetter(char code)
{
    return code == 'E' || code == 'e' || code == 'D' || code == 'd';
}

bool isSign(char code)
{
    return code == '+' || code == '-';
}

// The digits after "&", read as a 16-bit two's-complement number.
float radixNumber(std::string_view text)
{
    if (text.empty()) {
        return 0.0F;
    }
    int radix = 0;
    switch (text.front()) {
        case 'H':
        case 'h': radix = 16; break;
        case 'O':
        case 'o':
        case 'Q':
        case 'q': radix = 8; break;
        case 'B':
        case 'b': radix = 2; break;
        default: break;
    }
    if (radix != 0) {
        text.remove_prefix(1);
    } else if (isDigit(text.front())) {
        radix = 8;
    } else {
        return 0.0F;
    }
    // No digit, or more than 32 bits, is an error; more than 16 bits gives 0 too.
    std::uint32_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value, radix).ec != std::errc{} ||
        value > maxRadixValue) {
        return 0.0F;
    }
    const int whole = static_cast<int>(value);
    return static_cast<float>(value >= radixSignBit ? whole - radixModulus : whole);
}

// significand times ten to the power of exponent, correctly rounded to the
// 64-bit mantissa; the extended format's own limits give 2^127 and 0.
long double scaledValue(std::uint64_t significand, long long exponent)
{
    const std::string normalised = std::to_string(significand) + 'e' + std::to_string(exponent);
    const long double value = std::strtold(normalised.c_str(), nullptr);
    if (std::isinf(value)) {
        return std::ldexp(1.0L, 127);
    }
    if (value < std::numeric_limits<long double>::min()) {
        return 0.0L;
    }
    return value;
}

// Rounding to single. A value too large for a single would become infinity
// and reach the target file as "INF"; it saturates at 2^127 instead, the value
// that numbers beyond the extended range give.
float storedAsSingle(long double value)
{
    constexpr int singleMaxExponent = std::numeric_limits<float>::max_exponent;
    constexpr int singleDigits = std::numeric_limits<float>::digits;
    const long double overflowFrom = std::ldexp(1.0L, singleMaxExponent) -
                                     std::ldexp(1.0L, singleMaxExponent - singleDigits - 1);
    if (std::fabs(value) >= overflowFrom) {
        const float limit = std::ldexp(1.0F, 127);
        return std::signbit(value) ? -limit : limit;
    }
    return static_cast<float>(value);
}

// Whole numbers of up to seven digits come out of the expansion as their
// plain digits; distances, bearings and serials all take this way.
bool isShortWhole(float magnitude)
{
    // Below 10^7 the conversion to an integer is exact truncation, and the way
    // back is exact: no call to truncf.
    return magnitude < wholeDigitsBelow &&
           static_cast<float>(static_cast<std::uint32_t>(magnitude)) == magnitude;
}

// The sign position (when it is not left out) and the digits of a short whole
// number.
struct ShortWhole {
    char text[1 + shownDigits];
    std::size_t size;

    ShortWhole(float value, bool withBlankSign)
    {
        char* first = text;
        if (std::signbit(value)) {
            *first++ = '-';
        } else if (withBlankSign) {
            *first++ = ' ';
        }
        const auto digits = static_cast<std::uint32_t>(std::fabs(value));
        size = static_cast<std::size_t>(std::to_chars(first, std::end(text), digits).ptr - text);
    }
    [[nodiscard]] std::string_view view() const noexcept { return {text, size}; }
};

}  // namespace

Text numberToText(float value)
{
    if (value == 0.0F) {
        return " 0";
    }
    const bool negative = std::signbit(value) && !std::isnan(value);
    Text text(1, negative ? '-' : ' ');
    if (std::isnan(value)) {
        return text + "NAN";
    }
    if (std::isinf(value)) {
        return text + "INF";
    }
    const float magnitude = std::fabs(value);
    if (isShortWhole(magnitude)) {
        return Text(ShortWhole(value, true).view());
    }
    DecimalDigits decimal = expandedDecimal(magnitude);
    roundHalfUpTo(decimal, shownDigits);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return text + formatDigits(decimal);
}

void writtenNumberText(float value, FieldText& text)
{
    if (value == 0.0F) {
        text.assign("0", 1);
    } else if (isShortWhole(std::fabs(value))) {
        // Distances, bearings and serials: no text on the way.
        text.assign(ShortWhole(value, false).view());
    } else {
        // The sign position is the only place a number text can hold a blank.
        const Text written = numberToText(value);
        text.assign(std::string_view(written).substr(written.front() == ' ' ? 1 : 0));
    }
}

float textToNumber(std::string_view text)
{
    const std::size_t size = text.size();
    std::size_t position = static_cast<std::size_t>(
        std::find_if_not(text.begin(), text.end(), isItemLead) - text.begin());
    if (position < size && text[position] == '&') {
        return radixNumber(text.substr(position + 1));
    }

    bool negative = false;
    if (position < size && isSign(text[position])) {
        negative = text[position] == '-';
        ++position;
    }

    // Digits past the 18th significant one only move the point.
    std::uint64_t significand = 0;
    int significantCount = 0;
    long long pointShift = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; position < size; ++position) {
        const char code = text[position];
        if (code == '.') {
            if (seenPoint) {
                break;
            }
            seenPoint = true;
            continue;
        }
        if (!isDigit(code)) {
            break;
        }
        anyDigit = true;
        const int digit = code - '0';
        if (significantCount == 0 && digit == 0) {
            if (seenPoint) {
                --pointShift;
            }
            continue;
        }
        if (significantCount < expandedDigits) {
            significand = significand * 10 + static_cast<std::uint64_t>(digit);
            ++significantCount;
            if (seenPoint) {
                --pointShift;
            }
        } else if (!seenPoint) {
            ++pointShift;
        }
    }
    if (!anyDigit) {
        return 0.0F;
    }

    int exponent = 0;
    if (position < size && isExponentLetter(text[position])) {
        ++position;
        bool negativeExponent = false;
        if (position < size && isSign(text[position])) {
            negativeExponent = text[position] == '-';
            ++position;
        }
        for (; position < size && isDigit(text[position]); ++position) {
            exponent = exponent * 10 + (text[position] - '0');
            if (exponent > maxExponentRead) {
                exponent = maxExponentRead;
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    long double value = 0.0L;
    if (significand != 0 && exponent + pointShift == 0) {
        // Fewer than 19 digits fit the 64-bit mantissa exactly: nothing to round.
        value = static_cast<long double>(significand);
    } else if (significand != 0) {
        value = scaledValue(significand, exponent + pointShift);
    }
    return storedAsSingle(negative ? -value : value);
}

void writtenNumberOfText(std::string_view text, FieldText& written)
{
    // Digits whose value has at most seven of them come back as themselves,
    // without their leading zeros: no number on the way.
    const std::string_view significant =
        text.substr(std::min(text.find_first_not_of('0'), text.size()));
    if (significant.size() <= shownDigits && allDigits(significant)) {
        written.assign(significant.empty() ? std::string_view("0") : significant);
        return;
    }
    writtenNumberText(textToNumber(text), written);
}

float roundHalfEven(float value)
{
    // In the default rounding mode rint rounds half to even, keeps the sign of
    // zero and passes whole values, infinities and NaN through.
    return std::rint(value);
}

}  // namespace meridox
