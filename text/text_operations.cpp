#include "text/text_operations.hpp"

#include <algorithm>

namespace meridox {

namespace {

constexpr char blank = ' ';

}  // namespace

char capitalOf(char c) noexcept
{
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - ('a' - 'A'));
    }
    // Code page 437's small letters with their capitals.
    switch (c) {
        case '\x84': return '\x8e';  // ä
        case '\x94': return '\x99';  // ö
        case '\x81': return '\x9a';  // ü
        case '\x82': return '\x90';  // é
        case '\xa4': return '\xa5';  // ñ
        case '\x86': return '\x8f';  // å
        case '\x87': return '\x80';  // ç
        default: return c;
    }
}

Text upperCase(const Text& text)
{
    Text result = text;
    std::transform(result.begin(), result.end(), result.begin(), capitalOf);
    return result;
}

Text removeBlanks(const Text& text)
{
    Text result(text.size(), blank);
    const auto end =
        std::copy_if(text.begin(), text.end(), result.begin(), [](char c) { return c != blank; });
    result.erase(end, result.end());
    return result;
}

bool endsInAnyCase(const Text& text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           upperCase(text.substr(text.size() - ending.size())) == upperCase(Text(ending));
}

}  // namespace meridox
