#include "reader/adif_marks.hpp"

#include <algorithm>

#include "reader/edi_lines.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Blank space and line ends, passed over before the first byte that counts.
constexpr std::string_view leadingSpace = " \t\r\n";

std::string_view afterLeadingSpace(std::string_view start) noexcept
{
    start = withoutByteOrderMark(
        start.substr(std::min(start.find_first_not_of(leadingSpace), start.size())));
    return start.substr(std::min(start.find_first_not_of(leadingSpace), start.size()));
}

bool holdsInAnyCase(std::string_view text, std::string_view part) noexcept
{
    // Every part looked for starts with "<".
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        if (startsInAnyCase(text.substr(at), part)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool startsAdxLog(std::string_view start) noexcept
{
    return startsInAnyCase(afterLeadingSpace(start), "<?xml") && holdsInAnyCase(start, "<ADX");
}

bool startsCabrilloLog(std::string_view start) noexcept
{
    return startsInAnyCase(afterLeadingSpace(start), "START-OF-LOG:");
}

bool startsAdifLog(std::string_view start) noexcept
{
    return afterLeadingSpace(start).starts_with('<') || holdsInAnyCase(start, "<EOH>");
}

bool adifMarksDecided(std::string_view start) noexcept
{
    return holdsInAnyCase(start, "<ADX") || holdsInAnyCase(start, "<EOH>") ||
           startsCabrilloLog(start);
}

}  // namespace meridox
