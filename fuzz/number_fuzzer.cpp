// Number texts: any float written by numberToText reads back within the
// rounding to 7 significant digits, and textToNumber takes any text.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/number_conversion.hpp"

namespace {

using meridox::Text;

constexpr std::size_t shownDigits = 7;

void check(bool condition, const char* what, const Text& text)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s (text \"%s\")\n", what, text.c_str());
        std::abort();
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A sign position, then digits with at most one point, then maybe E, a sign
// and digits; at most 7 digits before the E and no zero ending a fraction.
void checkShape(const Text& text, float value)
{
    check(text.size() >= 2, "sign and digits", text);
    check(text[0] == (std::signbit(value) && value != 0.0F ? '-' : ' '), "sign position", text);
    const std::size_t exponentAt = text.find('E');
    const Text mantissa = text.substr(1, exponentAt == Text::npos ? Text::npos : exponentAt - 1);
    std::size_t digits = 0;
    std::size_t points = 0;
    for (const char c : mantissa) {
        if (isDigit(c)) {
            ++digits;
        } else {
            check(c == '.', "only digits and a point", text);
            ++points;
        }
    }
    check(digits >= 1 && digits <= shownDigits, "1 to 7 digits", text);
    check(points <= 1, "at most one point", text);
    check(points == 0 || mantissa.back() != '0', "no trailing zero after the point", text);
    check(points == 0 || mantissa.back() != '.', "no point at the end", text);
    if (exponentAt != Text::npos) {
        check(isDigit(mantissa[0]) && mantissa[0] != '0', "exponent form starts with 1 to 9", text);
        check(points == 0 || mantissa[1] == '.', "one digit before the point", text);
        const Text exponent = text.substr(exponentAt + 1);
        check(exponent.size() >= 2 && (exponent[0] == '+' || exponent[0] == '-'), "signed exponent",
              text);
        for (std::size_t i = 1; i < exponent.size(); ++i) {
            check(isDigit(exponent[i]), "exponent digits", text);
        }
    }
}

void checkRoundTrip(float value)
{
    if (std::isnan(value)) {
        return;
    }
    const Text text = meridox::numberToText(value);
    if (std::isinf(value)) {
        // Never read back: textToNumber saturates instead of giving infinity.
        check(text == (value < 0 ? "-INF" : " INF"), "infinity text", text);
        return;
    }
    checkShape(text, value);
    const float back = meridox::textToNumber(text);
    check(std::isfinite(back), "reads back finite", text);
    // Rounding to 7 significant digits moves the value by at most half a unit
    // of the 7th digit, 5E-7 of it when the digits read 1.000000; storing the
    // decimal as a single adds at most half an ulp, 2^-24 of it, or half the
    // smallest subnormal below the normal range.
    const long double exact = std::fabs(static_cast<long double>(value));
    const long double rounded = exact * (1 + 5e-7L);
    const long double bound = 5e-7L * exact + std::ldexp(rounded, -24) + std::ldexp(1.0L, -150);
    const long double error = std::fabs(static_cast<long double>(back) - value);
    check(error <= bound, "within the rounding to 7 digits", text);
    check(back == 0.0F || std::signbit(back) == std::signbit(value), "same sign", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every 4 bytes are a float as well, so one input checks several.
    for (std::size_t at = 0; at + 4 <= size && at < 256; at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, sizeof bits);
        checkRoundTrip(std::bit_cast<float>(bits));
    }

    const Text text(reinterpret_cast<const char*>(data), size);
    const float value = meridox::textToNumber(text);
    check(std::isfinite(value), "any text gives a finite number", text);
    checkRoundTrip(value);
    return 0;
}
