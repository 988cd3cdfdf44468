#include "text/text_operations.hpp"

#include <algorithm>
#include <string>

namespace meridox {

namespace {

constexpr char blank = ' ';

}  // namespace

Text upperCase(const Text& text)
{
    Text result = text;
    std::transform(result.begin(), result.end(), result.begin(), capitalOf);
    return result;
}

Text removeBlanks(Text text)
{
    std::erase(text, blank);
    return text;
}

Text twoDigitText(int number)
{
    return {static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

bool sameInAnyCase(std::string_view text, std::string_view other) noexcept
{
    return std::equal(text.begin(), text.end(), other.begin(), other.end(),
                      [](char a, char b) { return capitalOf(a) == capitalOf(b); });
}

bool startsInAnyCase(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && sameInAnyCase(text.substr(0, prefix.size()), prefix);
}

bool endsInAnyCase(std::string_view text, std::string_view ending) noexcept
{
    return text.size() >= ending.size() &&
           sameInAnyCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace meridox
