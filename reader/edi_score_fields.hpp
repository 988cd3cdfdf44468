#pragma once

#include <string_view>

namespace meridox {

// What an EDI record says of its own score, each field without the blank
// space around it: the locator as written (small letters kept) and the
// logger's points for the contact.
struct EdiScoreFields {
    std::string_view locator;  // field 10
    std::string_view points;   // field 11
};

// From a record's tenth field on, as the record's reader leaves it; fields
// a record does not have are empty.
[[nodiscard]] EdiScoreFields ediScoreFields(std::string_view fromLocator) noexcept;

}  // namespace meridox
