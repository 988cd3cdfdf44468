#include "text/text_operations.hpp"

#include <algorithm>

namespace meridox {

namespace {

constexpr char blank = ' ';

}  // namespace

Text upperCase(const Text& text)
{
    Text result = text;
    for (auto& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
            continue;
        }
        // Code page 437's small letters with their capitals.
        switch (c) {
            case '\x84': c = '\x8e'; break;  // ä
            case '\x94': c = '\x99'; break;  // ö
            case '\x81': c = '\x9a'; break;  // ü
            case '\x82': c = '\x90'; break;  // é
            case '\xa4': c = '\xa5'; break;  // ñ
            case '\x86': c = '\x8f'; break;  // å
            case '\x87': c = '\x80'; break;  // ç
            default: break;
        }
    }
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
