#pragma once

#include <string_view>

#include "common/qso_fields.hpp"
#include "text/text.hpp"

namespace meridox {

struct QsoLineResult {
    // true when the item is a contact line: it is then echoed, followed by
    // either the message or the record.
    bool recognised = false;
    // Every field step found its field, the distance column included: the
    // contact is whole.
    bool complete = false;
    QsoFields contact;
    // The message of the first field step that failed; fields from that step
    // on are empty.
    std::string_view message;
    // A whole contact: the rest of the line from the distance column's first digit.
    std::string_view distanceColumn;
};

[[nodiscard]] QsoLineResult parseQsoLine(std::string_view lineText);

}  // namespace meridox
