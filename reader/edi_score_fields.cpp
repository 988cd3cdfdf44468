#include "reader/edi_score_fields.hpp"

#include <cstddef>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

// The field at the start of rest, and rest after its ";"; nothing left
// after the last field.
std::string_view cutField(std::string_view& rest) noexcept
{
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ';') {
        ++end;
    }
    const std::string_view field = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    return field;
}

}  // namespace

EdiScoreFields ediScoreFields(std::string_view fromLocator) noexcept
{
    EdiScoreFields fields;
    std::string_view rest = fromLocator;
    fields.locator = withoutBlankSpace(cutField(rest));
    fields.points = withoutBlankSpace(cutField(rest));
    for (int skipped = 0; skipped < 3; ++skipped) {
        (void)cutField(rest);
    }
    fields.duplicateMark = sameInAnyCase(withoutBlankSpace(cutField(rest)), "D");
    return fields;
}

}  // namespace meridox
