#include "reader/edi_claims.hpp"

#include "reader/edi_lines.hpp"
#include "text/text_operations.hpp"

namespace meridox {

void takeClaimLine(std::string_view line, HeaderClaims& claims)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = withoutBlankSpace(line.substr(0, equals));
    const std::string_view value = withoutBlankSpace(line.substr(equals + 1));
    std::optional<Text>* slot = nullptr;
    if (sameInAnyCase(key, "CQSOs")) {
        slot = &claims.qsos;
    } else if (sameInAnyCase(key, "CQSOP")) {
        slot = &claims.points;
    } else if (sameInAnyCase(key, "CODXC")) {
        slot = &claims.odx;
    }
    if (slot != nullptr && !*slot) {
        *slot = Text(value);
    }
}

}  // namespace meridox
