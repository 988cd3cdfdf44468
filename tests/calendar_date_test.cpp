#include <gtest/gtest.h>

#include <optional>

#include "reader/calendar_date.hpp"
#include "reader/edi_record.hpp"

namespace meridox {
namespace {

TEST(CalendarDate, OnlyDaysOfTheGregorianCalendarOfTheYearsOneTo9999)
{
    const struct {
        CalendarDate date;
        bool valid;
    } cases[] = {
        {{2016, 2, 29}, true},  {{2015, 2, 29}, false}, {{1900, 2, 29}, false},
        {{2000, 2, 29}, true},  {{2016, 2, 30}, false}, {{2016, 4, 31}, false},
        {{2016, 12, 31}, true}, {{2016, 13, 1}, false}, {{2016, 5, 0}, false},
        {{2016, 0, 5}, false},  {{1, 1, 1}, true},      {{0, 12, 31}, false},
        {{9999, 12, 31}, true}, {{10000, 1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
        EXPECT_EQ(isCalendarDate(c.date), c.valid);
    }
}

// A record's date as the data file has it, or empty when it is refused.
TEST(CalendarDate, SixDigitsTakeTheCenturyNearestTheFirstDay)
{
    const std::optional<CalendarDate> day2016 = CalendarDate{2016, 5, 7};
    const std::optional<CalendarDate> day1999 = CalendarDate{1999, 12, 31};
    const std::optional<CalendarDate> day2049 = CalendarDate{2049, 12, 31};
    const std::optional<CalendarDate> last = CalendarDate{9999, 12, 31};
    const std::optional<CalendarDate> early = CalendarDate{996, 9, 7};
    const std::optional<CalendarDate> none;
    const struct {
        const char* field;
        const std::optional<CalendarDate>& firstDay;
        const char* written;
    } cases[] = {
        {"160507", day2016, "20160507"},
        {"150507", day2016, "20150507"},
        {"991231", day2016, "19991231"},
        {"660507", day2016, "20660507"},
        {"670507", day2016, "19670507"},
        {"000101", day1999, "20000101"},
        {"991230", day1999, "19991230"},
        {"000101", day2049, "20000101"},  // 49 years and a day before, 51 after
        {"991231", day2049, "20991231"},
        {"000101", last, ""},  // nearest is the year 10000
        {"960907", early, "09960907"},
        {"960907", none, "19960907"},
        {"160507", none, "20160507"},
        {"700101", none, "19700101"},
        {"691231", none, "20691231"},
        {"160230", day2016, ""},
        {"161301", day2016, ""},
        {"160500", day2016, ""},
        {"000000", day2016, ""},
        {"000229", day2016, "20000229"},
        {"20160507", day2016, "20160507"},
        {"21150507", day2016, "21150507"},
        {"00010101", day2016, "00010101"},
        {"00000101", day2016, ""},
        {"20150229", day2016, ""},
        {"1605070", day2016, ""},
        {"16050", day2016, ""},
        {"16-05-07", day2016, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const EdiRecord record =
            parseEdiRecord(Text(c.field) + ";1400;QQ1ABC;1;59;1;59;1;;JO40XP;1", c.firstDay);
        if (*c.written == '\0') {
            EXPECT_FALSE(record.complete);
            EXPECT_EQ(record.message, "Fehler: Datum nicht g\201ltig");
        } else {
            EXPECT_TRUE(record.complete);
            EXPECT_EQ(record.fields.qsoDate, c.written);
        }
    }
}

TEST(CalendarDate, ATieKeepsTheEarlierCentury)
{
    // 1900-01-01 and 2000-01-01 lie 18262 days either side of 1950-01-01.
    EXPECT_EQ(nearestYear(0, 1, 1, CalendarDate{1950, 1, 1}), 1900);
    EXPECT_EQ(nearestYear(0, 1, 1, CalendarDate{1950, 1, 2}), 2000);
}

}  // namespace
}  // namespace meridox
