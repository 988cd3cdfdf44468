#include "text/number_conversion.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Digits kept from the exact expansion, and digits that are shown.
constexpr std::size_t expandedDigits = 18;
constexpr std::size_t shownDigits = 7;
// Places on either side of the point that the fixed form may use.
constexpr int fixedPlaces = 7;
// Below this every whole number has at most shownDigits digits.
constexpr float wholeDigitsBelow = 10000000.0F;

constexpr int maxExponentRead = 9999;
constexpr std::uint32_t maxRadixValue = 0xFFFF;
constexpr std::uint32_t radixSignBit = 0x8000;
constexpr int radixModulus = 0x10000;

// Value = 0.digits times ten to the power of exponent; the first digit is not zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The exact decimal value of a finite float above zero: mantissa times 2^e
// is mantissa times 5^-e divided by 10^-e when e is negative.
DecimalDigits exactDecimal(float magnitude)
{
    constexpr int mantissaBits = std::numeric_limits<float>::digits;
    int binaryExponent = 0;
    const float fraction = std::frexp(magnitude, &binaryExponent);
    auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, mantissaBits));
    binaryExponent -= mantissaBits;

    std::vector<int> lowFirst;
    for (; mantissa != 0; mantissa /= 10) {
        lowFirst.push_back(static_cast<int>(mantissa % 10));
    }
    const int factor = binaryExponent >= 0 ? 2 : 5;
    const int steps = std::abs(binaryExponent);
    for (int step = 0; step < steps; ++step) {
        int carry = 0;
        for (auto& digit : lowFirst) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        if (carry != 0) {
            lowFirst.push_back(carry);
        }
    }

    DecimalDigits result;
    for (auto it = lowFirst.rbegin(); it != lowFirst.rend(); ++it) {
        result.digits += static_cast<char>('0' + *it);
    }
    result.exponent = static_cast<int>(lowFirst.size());
    if (binaryExponent < 0) {
        result.exponent += binaryExponent;
    }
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

void roundHalfEvenTo(DecimalDigits& value, std::size_t count)
{
    auto& digits = value.digits;
    if (digits.size() <= count) {
        return;
    }
    const char next = digits[count];
    const bool beyondHalf = digits.find_first_not_of('0', count + 1) != std::string::npos;
    const bool lastOdd = ((digits[count - 1] - '0') % 2) != 0;
    digits.resize(count);
    if (next > '5' || (next == '5' && (beyondHalf || lastOdd))) {
        addOneToLast(value);
    }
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

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

bool isLeadingSpace(int code)
{
    return code == ' ' || code == '\t' || code == '\n';
}

bool isExponentLetter(int code)
{
    return code == 'E' || code == 'e' || code == 'D' || code == 'd';
}

// Value of a digit in any radix up to 16, or -1.
int digitValue(int code)
{
    if (isDigit(code)) {
        return code - '0';
    }
    if (code >= 'A' && code <= 'F') {
        return code - 'A' + 10;
    }
    if (code >= 'a' && code <= 'f') {
        return code - 'a' + 10;
    }
    return -1;
}

// The digits after "&", read as a 16-bit two's-complement number.
float radixNumber(const Text& text, std::size_t position)
{
    if (position >= text.size()) {
        return 0.0F;
    }
    int radix = 0;
    switch (codeAt(text, position)) {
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
        ++position;
    } else if (isDigit(codeAt(text, position))) {
        radix = 8;
    } else {
        return 0.0F;
    }

    std::uint32_t value = 0;
    bool anyDigit = false;
    for (; position < text.size(); ++position) {
        const int digit = digitValue(codeAt(text, position));
        if (digit < 0 || digit >= radix) {
            break;
        }
        anyDigit = true;
        value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
        if (value > maxRadixValue) {
            return 0.0F;
        }
    }
    if (!anyDigit) {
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
// number, at the end of text, digit by digit from the last; gives the index
// of the first character.
using DigitBuffer = char[1 + shownDigits];

std::size_t shortWholeDigits(float value, bool withBlankSign, DigitBuffer& text)
{
    std::size_t first = sizeof text;
    auto rest = static_cast<std::uint32_t>(std::fabs(value));
    do {
        text[--first] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (std::signbit(value)) {
        text[--first] = '-';
    } else if (withBlankSign) {
        text[--first] = ' ';
    }
    return first;
}

Text shortWholeText(float value, bool withBlankSign)
{
    DigitBuffer text;
    const std::size_t first = shortWholeDigits(value, withBlankSign, text);
    return {text + first, sizeof text - first};
}

// numberToText without its blank sign.
Text withoutBlankSign(float value)
{
    if (value != 0.0F && isShortWhole(std::fabs(value))) {
        return shortWholeText(value, false);
    }
    Text text = numberToText(value);
    // The sign position is the only place a number text can hold a blank.
    if (text.front() == ' ') {
        text.erase(0, 1);
    }
    return text;
}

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
        return shortWholeText(value, true);
    }
    DecimalDigits decimal = exactDecimal(magnitude);
    roundHalfEvenTo(decimal, expandedDigits);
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
        DigitBuffer digits;
        const std::size_t first = shortWholeDigits(value, false, digits);
        text.assign(digits + first, sizeof digits - first);
    } else {
        text.assign(withoutBlankSign(value));
    }
}

float textToNumber(const Text& text)
{
    const std::size_t size = text.size();
    std::size_t position = 0;
    while (position < size && isLeadingSpace(codeAt(text, position))) {
        ++position;
    }
    if (position < size && codeAt(text, position) == '&') {
        return radixNumber(text, position + 1);
    }

    bool negative = false;
    if (position < size && (codeAt(text, position) == '+' || codeAt(text, position) == '-')) {
        negative = codeAt(text, position) == '-';
        ++position;
    }

    // Digits past the 18th significant one only move the point.
    std::uint64_t significand = 0;
    std::size_t significantCount = 0;
    long long pointShift = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; position < size; ++position) {
        const int code = codeAt(text, position);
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
    if (position < size && isExponentLetter(codeAt(text, position))) {
        ++position;
        bool negativeExponent = false;
        if (position < size && (codeAt(text, position) == '+' || codeAt(text, position) == '-')) {
            negativeExponent = codeAt(text, position) == '-';
            ++position;
        }
        for (; position < size && isDigit(codeAt(text, position)); ++position) {
            exponent = exponent * 10 + (codeAt(text, position) - '0');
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

float roundHalfEven(float value)
{
    // From 2^23 on every single is whole; this also passes infinities and NaN through.
    constexpr float allWholeFrom = 8388608.0F;
    if (!(std::fabs(value) < allWholeFrom)) {
        return value;
    }
    // In the default rounding mode rint rounds half to even and keeps the sign of zero.
    return std::rint(value);
}

}  // namespace meridox
