#pragma once

#include <optional>
#include <string_view>

namespace meridox {

// A day of the Gregorian calendar.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Whether the day exists in the Gregorian calendar of the years 1 to 9999.
[[nodiscard]] bool isCalendarDate(const CalendarDate& date) noexcept;

// The full year of a two-digit year yy with month and day: the century that
// puts the date nearest near (the earlier one on a tie); without near, 19yy
// for 70 to 99 and 20yy below.
[[nodiscard]] int nearestYear(int yy, int month, int day,
                              const std::optional<CalendarDate>& near) noexcept;

// A contact's date of six digits (YYMMDD, its century by nearestYear) or eight
// (YYYYMMDD, as written); nothing when it has another form or is no day of
// the calendar.
[[nodiscard]] std::optional<CalendarDate> contactDate(std::string_view digits,
                                                      const std::optional<CalendarDate>& near);

}  // namespace meridox
