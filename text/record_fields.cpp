#include "text/record_fields.hpp"

#include <algorithm>

namespace meridox {

bool breaksRecord(const Text& field)
{
    for (const char c : field) {
        if (c == ';' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

bool holdsControlByte(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), isControlByte);
}

bool isPlainLine(std::string_view line) noexcept
{
    // Without an early exit the compiler takes many bytes a step.
    unsigned char other = 0;
    for (const char c : line) {
        const auto code = static_cast<unsigned char>(c);
        other |= static_cast<unsigned char>(code < ' ' || code > '~' || code == ';');
    }
    return other == 0;
}

bool isPrintableAscii(std::string_view line) noexcept
{
    unsigned char other = 0;
    for (const char c : line) {
        const auto code = static_cast<unsigned char>(c);
        other |= static_cast<unsigned char>(code < ' ' || code > '~');
    }
    return other == 0;
}

}  // namespace meridox
