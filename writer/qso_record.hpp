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

// What keeps a record line out of the target: a field that holds ";", CR
// or LF (broken: the target has no quoting, so it would break the file), or
// one that holds any other control byte.
enum class RecordFault { none, broken, controlByte };
[[nodiscard]] RecordFault recordFault(std::string_view record);

// The 15-field record line of a contact, without its line end, into record.
// False when recordFault finds a fault: such a record must not be written.
[[nodiscard]] bool formatQsoRecord(const QsoFields& fields, RecordLine& record);

}  // namespace meridox
