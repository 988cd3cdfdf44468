#include "endings/summary_line.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(SummaryLine, SingularOnlyForOne)
{
    const std::tuple<long, long, Text> cases[] = {
        {0, 0, "0 Datens\x84tze geschrieben, 0 Fehlermeldungen"},
        {1, 1, "1 Datensatz geschrieben, 1 Fehlermeldung"},
        {2, 3, "2 Datens\x84tze geschrieben, 3 Fehlermeldungen"},
        {200000, 11, "200000 Datens\x84tze geschrieben, 11 Fehlermeldungen"},
    };
    for (const auto& [records, messages, line] : cases) {
        EXPECT_EQ(summaryLine(records, messages), line);
    }
}

}  // namespace
}  // namespace meridox
