#include "reader/edi_score_fields.hpp"

#include <cstddef>

#include "text/text_operations.hpp"

namespace meridox {

EdiScoreFields ediScoreFields(std::string_view line) noexcept
{
    EdiScoreFields fields;
    for (std::size_t number = 1; number <= 15; ++number) {
        const std::size_t end = line.find(';');
        const std::string_view field = withoutBlankSpace(line.substr(0, end));
        if (number == 10) {
            fields.locator = field;
        } else if (number == 11) {
            fields.points = field;
        } else if (number == 15) {
            fields.duplicateMark = sameInAnyCase(field, "D");
        }
        if (end == std::string_view::npos) {
            break;
        }
        line.remove_prefix(end + 1);
    }
    return fields;
}

}  // namespace meridox
