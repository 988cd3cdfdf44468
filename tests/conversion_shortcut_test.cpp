// The shortcuts of the per-contact path must give what the general
// operations give.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "common/failure.hpp"
#include "files/source_file.hpp"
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
    for (const float value : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(writtenNumberText(value), removeBlanks(numberToText(value)));
    }
    // Every whole number the shortcut takes, sampled across its range.
    for (float value = -10000003.0F; value < 10000003.0F; value += 997.0F) {
        ASSERT_EQ(writtenNumberText(value), removeBlanks(numberToText(value))) << value;
    }
}

TEST(SourceFileReadInto, KeepsTheOldItemOnAFailure)
{
    char path[] = "/tmp/meridox-shortcut-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::ofstream(path, std::ios::binary)
        << "first,\"" << std::string(maxTextLength + 1, 'x') << "\",last\r\n";
    SourceFile source;
    source.open(path);
    Text item = "before";
    source.readItem(item);
    EXPECT_EQ(item, "first");
    EXPECT_THROW(source.readItem(item), Failure);  // the over-long item
    EXPECT_EQ(item, "first");
    source.readItem(item);
    EXPECT_EQ(item, "last");
    EXPECT_THROW(source.readItem(item), Failure);  // the end
    EXPECT_EQ(item, "last");
    (void)std::remove(path);
}

}  // namespace
}  // namespace meridox
