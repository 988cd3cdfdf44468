#include "text/number_conversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/text_operations.hpp"

namespace meridox {
namespace {

struct ToTextCase {
    float value;
    const char* text;
};

void expectTexts(const ToTextCase* first, const ToTextCase* last)
{
    for (const auto* c = first; c != last; ++c) {
        SCOPED_TRACE(c->text);
        EXPECT_EQ(numberToText(c->value), c->text);
    }
}

template <std::size_t n>
void expectTexts(const ToTextCase (&cases)[n])
{
    expectTexts(cases, cases + n);
}

TEST(NumberToText, DocumentedValues)
{
    const ToTextCase cases[] = {
        {0.0F, " 0"},           {325.0F, " 325"}, {-5.0F, "-5"},
        {10000000.0F, " 1E+7"}, {12.5F, " 12.5"}, {0.5F, " .5"},
        {-0.25F, "-.25"},       {0.1F, " .1"},    {0.0000001F, " .0000001"},
        {0.00000001F, " 1E-8"},
    };
    expectTexts(cases);
}

TEST(NumberToText, NegativeZeroHasABlankSign)
{
    EXPECT_EQ(numberToText(-0.0F), " 0");
}

TEST(NumberToText, WrittenValuesLoseTheBlankSign)
{
    EXPECT_EQ(removeBlanks(numberToText(325.0F)), "325");
    EXPECT_EQ(removeBlanks(numberToText(-5.0F)), "-5");
}

// Every whole number up to past a million, both signs: the field form has a
// way of its own for them.
TEST(NumberToText, WholeNumbersWrittenWithoutTheBlankSign)
{
    FieldText text;
    for (int whole = 0; whole <= 1001000; ++whole) {
        for (const float value : {static_cast<float>(whole), -static_cast<float>(whole)}) {
            writtenNumberText(value, text);
            ASSERT_EQ(text.view(), removeBlanks(numberToText(value))) << value;
        }
    }
}

TEST(NumberToText, WrittenWithoutTheBlankSign)
{
    FieldText text = "longer than 13";
    for (const float value :
         {303.0F, 0.0F, -0.0F, 7.0F, -42.0F, 1234567.0F, 9999999.0F, 10000000.0F, 0.5F, 1e-9F,
          3.4e38F, -1.5F, 12.0F, -1.175494e-38F, -3.4028235e38F, 1e-7F}) {
        writtenNumberText(value, text);
        EXPECT_EQ(text.view(), removeBlanks(numberToText(value))) << value;
    }
}

TEST(NumberToText, SevenSignificantDigitsRoundedAtTheEighth)
{
    const ToTextCase cases[] = {
        {1234567.0F, " 1234567"},
        {9999999.0F, " 9999999"},
        {12345678.0F, " 1.234568E+7"},
        // An eighth digit of exactly 5 rounds up, not to even.
        {12345665.0F, " 1.234567E+7"},
        {12345675.0F, " 1.234568E+7"},
        {1048576.5F, " 1048577"},
        {1048577.5F, " 1048578"},
        {1048576.25F, " 1048576"},
        {123456789.0F, " 1.234568E+8"},  // stored as 123456792
        {99999995.0F, " 9.999999E+7"},   // stored as 99999992
        {3.14159265F, " 3.141593"},
        {-12345678.0F, "-1.234568E+7"},
        // 0.999999881 rounds up at the seventh digit; 0.99999994 does not.
        {0.99999988F, " .9999999"},
        {0.99999994F, " .9999999"},
    };
    expectTexts(cases);
}

TEST(NumberToText, SevenNinesCarryOnePlaceLeft)
{
    const ToTextCase cases[] = {
        {0.01F, " .01"},          // 0.00999999977...
        {0.000001F, " .000001"},  // 9.9999997e-7: the carry makes the fixed form fit
        {0.00000001F, " 1E-8"},   // 9.9999999e-9
        {1e-12F, " 1E-12"},      {1e-37F, " 1E-37"},
    };
    expectTexts(cases);
}

TEST(NumberToText, FixedFormUpToSevenPlacesEachSide)
{
    const ToTextCase cases[] = {
        {100000000.0F, " 1E+8"},
        {1e38F, " 1E+38"},
        {123.4567F, " 123.4567"},
        {0.1234567F, " .1234567"},
        {0.0123456F, " .0123456"},
        {0.01234567F, " 1.234567E-2"},
        {0.00001234567F, " 1.234567E-5"},
        {0.000000123F, " 1.23E-7"},
        {-0.0000001F, "-.0000001"},
        {1.5e-8F, " 1.5E-8"},  // stored as 1.49999995e-8
        {7.5e-8F, " 7.5E-8"},
        {1.5F, " 1.5"},
        {0.3F, " .3"},
    };
    expectTexts(cases);
}

TEST(NumberToText, ExtremeSingles)
{
    const ToTextCase cases[] = {
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {-std::numeric_limits<float>::max(), "-3.402823E+38"},
        {std::ldexp(1.0F, 127), " 1.701412E+38"},
        {std::numeric_limits<float>::min(), " 1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {std::ldexp(3.0F, -149), " 4.203895E-45"},
    };
    expectTexts(cases);
}

// The short way of a serial must give what the number gives: every digit
// string of up to seven characters, all leading zeros included.
TEST(WrittenNumberOfText, EveryShortDigitStringAsTheNumberGivesIt)
{
    char digits[7];
    FieldText direct;
    FieldText throughNumber;
    for (std::size_t length = 0; length <= sizeof digits; ++length) {
        std::fill(digits, digits + length, '0');
        for (;;) {
            const std::string_view text(digits, length);
            writtenNumberOfText(text, direct);
            writtenNumberText(textToNumber(text), throughNumber);
            ASSERT_EQ(direct.view(), throughNumber.view()) << '"' << text << '"';
            // The next string of this length, counting up from the last digit.
            std::size_t at = length;
            while (at > 0 && digits[at - 1] == '9') {
                digits[--at] = '0';
            }
            if (at == 0) {
                break;
            }
            ++digits[at - 1];
        }
    }
}

TEST(WrittenNumberOfText, LongerTextsAsTheNumberGivesThem)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"00000001234567", "1234567"},
        {"12345678", "1.234568E+7"},
        {"012345678", "1.234568E+7"},
        {"0000000000", "0"},
        {"12a", "12"},
        {"1E3", "1000"},
        {"-5", "-5"},
        {"+5", "5"},
        {" 7", "7"},
        {"A12", "0"},
        {"1.5", "1.5"},
        {"&HFF", "255"},
    };
    FieldText written;
    for (const auto& c : cases) {
        writtenNumberOfText(c.text, written);
        EXPECT_EQ(written.view(), c.written) << c.text;
    }
}

struct ToNumberCase {
    Text text;
    float value;
};

void expectNumbers(const ToNumberCase* first, const ToNumberCase* last)
{
    for (const auto* c = first; c != last; ++c) {
        SCOPED_TRACE("text \"" + c->text + "\"");
        const float got = textToNumber(c->text);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c->value))
            << got << " instead of " << c->value;
    }
}

template <std::size_t n>
void expectNumbers(const ToNumberCase (&cases)[n])
{
    expectNumbers(cases, cases + n);
}

TEST(TextToNumber, DocumentedValues)
{
    const ToNumberCase cases[] = {
        {"001", 1.0F},   {"052", 52.0F},   {" 12", 12.0F}, {"12A", 12.0F},
        {"A12", 0.0F},   {"-5", -5.0F},    {"+5", 5.0F},   {".5", 0.5F},
        {"1.2.3", 1.2F}, {"1E3", 1000.0F}, {"--5", 0.0F},  {"", 0.0F},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, WhereTheNumberStartsAndEnds)
{
    const ToNumberCase cases[] = {
        {"\t\n 7", 7.0F},  {"\r7", 0.0F},  // only blank, TAB and LF are skipped
        {"1 2", 1.0F},     {"   ", 0.0F},     {"-", 0.0F},    {".", 0.0F},    {"- 5", 0.0F},
        {"+-5", 0.0F},     {"5.", 5.0F},      {"-.5", -0.5F}, {".5.5", 0.5F}, {"00.0025", 0.0025F},
        {"12\x81", 12.0F}, {"599;4", 599.0F}, {"E5", 0.0F},   {".E5", 0.0F},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, ExponentLetters)
{
    const ToNumberCase cases[] = {
        {"1e3", 1000.0F},    {"1D3", 1000.0F},
        {"1d3", 1000.0F},    {"2E+1", 20.0F},
        {"1d-2", 0.01F},     {"1.5E2x", 150.0F},
        {"1E", 1.0F},        {"1e+", 1.0F},
        {"3D-", 3.0F},       {"1E 3", 1.0F},
        {"1F3", 1.0F},       {"1E3.5", 1000.0F},
        {"-2.5e-1", -0.25F}, {"1E-45", std::numeric_limits<float>::denorm_min()},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, ExponentStopsAtNineThousandNineHundredNinetyNine)
{
    // 1 followed by 10000 zeros is 10^10000; with the exponent held at -9999 that leaves 10.
    const Text huge = "1" + Text(10000, '0');
    const ToNumberCase cases[] = {
        {huge + "E-9999", 10.0F},
        {huge + "E-10000", 10.0F},
        {huge + "E-123456789", 10.0F},
        {"1E99999", std::ldexp(1.0F, 127)},
        {"1E-99999", 0.0F},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, OnlyEighteenSignificantDigitsCount)
{
    const ToNumberCase cases[] = {
        // 16777217 lies halfway between two singles and goes to the even one; a digit
        // at the 18th place tips it up, one at the 19th place is dropped.
        {"16777217", 16777216.0F},
        {"16777217.0000000001", 16777218.0F},
        {"16777217.00000000001", 16777216.0F},
        {"0016777217.00000000001", 16777216.0F},
        // (2^24 + 3) * 2^40 in full is a tie that rounds up; cut after 18 digits it
        // lies below the tie. The cut digits still count as places before the point.
        {"18446747372244434944", std::ldexp(8388609.0F, 41)},
        {"18446747372244434944.9", std::ldexp(8388609.0F, 41)},
        {"1844674737224443494.4E1", std::ldexp(8388609.0F, 41)},
        {"123456789012345678901234567890", 123456789012345678901234567890.0F},
        {".000000000000000000001234567890123456789", 1.234567890123456789e-21F},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, ValueIsFirstRoundedToTheExtendedMantissa)
{
    // This decimal lies just below (2^24 + 3) * 2^-48 but rounds onto it with a
    // 64-bit mantissa; the tie then goes up, although the decimal itself is nearer
    // the lower single.
    const ToNumberCase cases[] = {
        {"596046554335316614E-25", std::ldexp(16777220.0F, -48)},
        {".0000000596046554335316614", std::ldexp(16777220.0F, -48)},
    };
    expectNumbers(cases);
}

TEST(TextToNumber, ExtendedRangeLimits)
{
    const float twoTo127 = std::ldexp(1.0F, 127);
    const ToNumberCase cases[] = {
        {"1E5000", twoTo127}, {"-1E5000", -twoTo127}, {"1E4933", twoTo127}, {"99E4931", twoTo127},
        {"1E-5000", 0.0F},    {"1E-46", 0.0F},        {"0E5000", 0.0F},     {"1E38", 1e38F},
    };
    expectNumbers(cases);
    EXPECT_EQ(numberToText(textToNumber("1E5000")), " 1.701412E+38");
}

TEST(TextToNumber, TooLargeForASingleSaturatesInsteadOfInfinity)
{
    // A serial such as 1E99 must not reach the target file as "INF".
    const float twoTo127 = std::ldexp(1.0F, 127);
    const ToNumberCase cases[] = {
        {"1E39", twoTo127},
        {"-1E99", -twoTo127},
        {"3.4028236E38", twoTo127},
        {"3.4028234E38", std::numeric_limits<float>::max()},
    };
    expectNumbers(cases);
    EXPECT_EQ(numberToText(textToNumber("1E99")), " 1.701412E+38");
}

TEST(TextToNumber, RadixForms)
{
    const ToNumberCase cases[] = {
        {"&HFF", 255.0F},
        {"&Hff", 255.0F},
        {"&H7FFF", 32767.0F},
        {"&H8000", -32768.0F},
        {"&HFFFF", -1.0F},
        {"&H0000FFFF", -1.0F},
        {"&H10000", 0.0F},
        {"&HFFFFF", 0.0F},
        {"&H", 0.0F},
        {"&HG1", 0.0F},
        {"&HFFx", 255.0F},
        {"&H1 2", 1.0F},
        {"&O17", 15.0F},
        {"&Q17", 15.0F},
        {"&17", 15.0F},
        {"&O177777", -1.0F},
        {"&O200000", 0.0F},
        {"&O8", 0.0F},
        {"&8", 0.0F},
        {"&178", 15.0F},
        {"&B101", 5.0F},
        {"&B102", 2.0F},
        {"&B", 0.0F},
        {"&", 0.0F},
        {"&X1", 0.0F},
        {"  &HFF", 255.0F},
        {"-&HFF", 0.0F},
        {"&H-1", 0.0F},
        {"&B" + Text(16, '1'), -1.0F},
        {"&B1" + Text(16, '0'), 0.0F},
    };
    expectNumbers(cases);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct {
        float value;
        float rounded;
    } cases[] = {
        {324.5F, 324.0F},
        {325.5F, 326.0F},
        {-2.5F, -2.0F},
        {0.5F, 0.0F},
        {1.5F, 2.0F},
        {2.5F, 2.0F},
        {3.5F, 4.0F},
        {-0.5F, 0.0F},
        {-1.5F, -2.0F},
        {2.4F, 2.0F},
        {2.6F, 3.0F},
        {-2.6F, -3.0F},
        {0.49999997F, 0.0F},
        {0.50000006F, 1.0F},
        {8388607.5F, 8388608.0F},
        {8388606.5F, 8388606.0F},
        {16777216.0F, 16777216.0F},
        {1e20F, 1e20F},
        {0.0F, 0.0F},
        {1e-40F, 0.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundHalfEven(c.value), c.rounded);
    }
}

}  // namespace
}  // namespace meridox
