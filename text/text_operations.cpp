#include "text/text_operations.hpp"

#include <algorithm>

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
