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
        const int code = static_cast<unsigned char>(c);
        int upper = code;
        if (code >= 'a' && code <= 'z') {
            upper = code - ('a' - 'A');
        } else {
            switch (code) {
                case 132: upper = 142; break;  // ä
                case 148: upper = 153; break;  // ö
                case 129: upper = 154; break;  // ü
                case 130: upper = 144; break;  // é
                case 164: upper = 165; break;  // ñ
                case 134: upper = 143; break;  // å
                case 135: upper = 128; break;  // ç
                default: break;
            }
        }
        c = static_cast<char>(upper);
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

Text stripLeadingBlanks(const Text& text)
{
    const auto first = text.find_first_not_of(blank);
    return first == Text::npos ? Text{} : text.substr(first);
}

bool endsInAnyCase(const Text& text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           upperCase(text.substr(text.size() - ending.size())) == upperCase(Text(ending));
}

}  // namespace meridox
