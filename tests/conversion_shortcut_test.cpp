// The shortcuts of the per-contact path must give what the general
// operations give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/number_conversion.hpp"
#include "text/text_operations.hpp"

namespace meridox {
namespace {

TEST(WrittenNumberText, IsTheNumberTextWithoutItsBlankSign)
{
    const float cases[] = {
        0.0F,
        -0.0F,
        1.0F,
        -1.0F,
        303.0F,
        9999999.0F,
        -9999999.0F,
        1.0E7F,
        -1.0E7F,
        8388607.5F,
        16777216.0F,
        0.5F,
        -0.25F,
        12.5F,
        1.0E-8F,
        3.0E38F,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    FieldText text;
    for (const float value : cases) {
        SCOPED_TRACE(value);
        writtenNumberText(value, text);
        EXPECT_EQ(text.view(), removeBlanks(numberToText(value)));
    }
    // Every whole number the shortcut takes, sampled across its range.
    for (float value = -10000003.0F; value < 10000003.0F; value += 997.0F) {
        writtenNumberText(value, text);
        ASSERT_EQ(text.view(), removeBlanks(numberToText(value))) << value;
    }
}

}  // namespace
}  // namespace meridox
