#include "reader/calendar_date.hpp"

#include <cstdlib>

#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr int lastYear = 9999;

bool isLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) noexcept
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from a fixed origin, for any year and a month 1 to 12; the day may
// run past its month.
long dayNumber(long year, int month, int day) noexcept
{
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

}  // namespace

bool isCalendarDate(const CalendarDate& date) noexcept
{
    return date.year >= 1 && date.year <= lastYear && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

int nearestYear(int yy, int month, int day, const std::optional<CalendarDate>& near) noexcept
{
    if (!near) {
        return yy >= 70 ? 1900 + yy : 2000 + yy;
    }
    const int century = near->year / 100 * 100;
    // Within 48 years of the first day's year no other century comes near.
    const int sameCentury = century + yy;
    constexpr int surelyNearest = 48;
    if (sameCentury - near->year <= surelyNearest && near->year - sameCentury <= surelyNearest) {
        return sameCentury;
    }
    const long nearDay = dayNumber(near->year, near->month, near->day);
    int best = century - 100 + yy;
    long bestGap = std::labs(dayNumber(best, month, day) - nearDay);
    for (const int year : {century + yy, century + 100 + yy}) {
        // Later candidates win only when strictly nearer: a tie keeps the earlier.
        const long gap = std::labs(dayNumber(year, month, day) - nearDay);
        if (gap < bestGap) {
            best = year;
            bestGap = gap;
        }
    }
    return best;
}

std::optional<CalendarDate> contactDate(std::string_view digits,
                                        const std::optional<CalendarDate>& near)
{
    if (!allDigits(digits) || (digits.size() != 6 && digits.size() != 8)) {
        return std::nullopt;
    }
    const std::size_t yearDigits = digits.size() - 4;
    CalendarDate date{valueOfDigits(digits.substr(0, yearDigits)),
                      valueOfDigits(digits.substr(yearDigits, 2)),
                      valueOfDigits(digits.substr(yearDigits + 2, 2))};
    if (date.month < 1 || date.month > 12) {
        return std::nullopt;
    }
    if (yearDigits == 2) {
        date.year = nearestYear(date.year, date.month, date.day, near);
    }
    if (!isCalendarDate(date)) {
        return std::nullopt;
    }
    return date;
}

}  // namespace meridox
