#include "text/text_operations.hpp"

#include <algorithm>
#include <stdexcept>

namespace meridox {

namespace {

constexpr char blank = ' ';

void requireCount(int count)
{
    if (count < 0) {
        throw std::invalid_argument("illegal text operation");
    }
}

}  // namespace

int textLength(const Text& text)
{
    return static_cast<int>(text.size());
}

Text leftPart(const Text& text, int count)
{
    requireCount(count);
    return text.substr(0, static_cast<std::size_t>(count));
}

Text midPart(const Text& text, int start, int count)
{
    if (start < 1) {
        throw std::invalid_argument("illegal text operation");
    }
    requireCount(count);
    const auto first = static_cast<std::size_t>(start - 1);
    if (first >= text.size()) {
        return {};
    }
    return text.substr(first, static_cast<std::size_t>(count));
}

int charCode(const Text& text)
{
    if (text.empty()) {
        throw std::invalid_argument("illegal text operation");
    }
    return codeAt(text, 0);
}

Text charText(int code)
{
    if (code < 0 || code > 255) {
        throw std::invalid_argument("illegal text operation");
    }
    return Text(1, static_cast<char>(code));
}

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
