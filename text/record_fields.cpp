#include "text/record_fields.hpp"

#include <algorithm>

namespace meridox {

bool breaksRecord(const Text& field)
{
    return field.find_first_of(";\r\n") != Text::npos;
}

bool holdsControlByte(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), isControlByte);
}

namespace {

// Whether every byte is printable ASCII, ";" only where allowed. The loop
// has no early exit, so that the compiler takes 16 bytes a step: every
// contact line is looked at this way.
template <bool semicolonAllowed>
bool onlyPrintableAscii(std::string_view text) noexcept
{
    unsigned char other = 0;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        other |= static_cast<unsigned char>(code < ' ' || code > '~' ||
                                            (!semicolonAllowed && code == ';'));
    }
    return other == 0;
}

}  // namespace

bool isPrintableAsciiWithoutSemicolon(std::string_view line) noexcept
{
    return onlyPrintableAscii<false>(line);
}

bool isPrintableAscii(std::string_view line) noexcept
{
    return onlyPrintableAscii<true>(line);
}

}  // namespace meridox
