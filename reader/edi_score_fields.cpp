#include "reader/edi_score_fields.hpp"

#include <cstddef>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

// The field at rest's start, rest left after its ";" (empty after the last).
std::string_view cutField(const char*& rest, const char* end) noexcept
{
    const char* const start = rest;
    while (rest != end && *rest != ';') {
        ++rest;
    }
    const std::string_view field(start, static_cast<std::size_t>(rest - start));
    if (rest != end) {
        ++rest;
    }
    return field;
}

}  // namespace

EdiScoreFields ediScoreFields(std::string_view fromLocator) noexcept
{
    EdiScoreFields fields;
    const char* rest = fromLocator.data();
    const char* const end = rest + fromLocator.size();
    fields.locator = withoutBlankSpace(cutField(rest, end));
    fields.points = withoutBlankSpace(cutField(rest, end));
    return fields;
}

}  // namespace meridox
