#pragma once

#include <cstddef>
#include <string_view>

#include "common/qso_fields.hpp"

namespace meridox {

// One record line, built in place: a contact costs no string handling.
struct RecordLine {
    static constexpr std::size_t longest = 10 * FieldText::capacity + 14;
    char bytes[longest] = {};
    std::size_t size = 0;

    [[nodiscard]] std::string_view view() const noexcept { return {bytes, size}; }
};

// The 15-field record line of a contact, without its line end, into record.
// False when a field holds ";", CR or LF: the target has no quoting, so such
// a record would break the file and must not be written.
[[nodiscard]] bool formatQsoRecord(const QsoFields& fields, RecordLine& record);

}  // namespace meridox
