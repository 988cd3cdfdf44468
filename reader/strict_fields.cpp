#include "reader/strict_fields.hpp"

#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr bool isLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysIn(int month, int year) noexcept
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

constexpr bool isFieldLetter(char c) noexcept
{
    const char capital = capitalOf(c);
    return capital >= 'A' && capital <= 'R';
}

}  // namespace

bool checkedDate8(std::string_view text, FieldText& date)
{
    if (text.size() != 8 || !allDigits(text)) {
        return false;
    }
    const int year = valueOfDigits(text.substr(0, 4));
    const int month = valueOfDigits(text.substr(4, 2));
    const int day = valueOfDigits(text.substr(6, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) {
        return false;
    }
    date.assign(text);
    return true;
}

bool strictSerial(std::string_view text, FieldText& serial)
{
    if (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    if (!allDigits(text)) {
        return false;
    }
    const std::size_t first = text.find_first_not_of('0');
    const std::string_view digits =
        first == std::string_view::npos ? std::string_view("0") : text.substr(first);
    if (digits.size() > FieldText::capacity) {
        return false;
    }
    serial.assign(digits);
    return true;
}

bool isFourCharSquare(std::string_view text) noexcept
{
    return text.size() == 4 && isFieldLetter(text[0]) && isFieldLetter(text[1]) &&
           isDigit(text[2]) && isDigit(text[3]);
}

}  // namespace meridox
