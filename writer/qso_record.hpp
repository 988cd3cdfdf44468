#pragma once

#include <cstddef>
#include <string_view>

#include "common/qso_fields.hpp"
#include "writer/target_line.hpp"

namespace meridox {

// One record line and its line end, built in place: a contact costs no
// string handling.
struct RecordLine {
    // Every field at most 16 bytes, the two number texts included, and the
    // 14 separators.
    static constexpr std::size_t longest = 10 * FieldText::capacity + 14;
    char bytes[longest + targetLineEnd.size()] = {};
    std::size_t size = 0;  // without the line end

    // The record as the screen shows it.
    [[nodiscard]] std::string_view view() const noexcept { return {bytes, size}; }
    // The record as the target file takes it, its line end included.
    [[nodiscard]] std::string_view line() const noexcept
    {
        return {bytes, size + targetLineEnd.size()};
    }
};

// What keeps a record line out of the target: a field that holds ";", CR
// or LF (broken: the target has no quoting, so it would break the file), or
// one that holds any other control byte. A text longer than any record is
// broken too.
enum class RecordFault { none, broken, controlByte };
[[nodiscard]] RecordFault recordFault(std::string_view record);

// The 15-field record line of a contact into record, distance (whole km) and
// bearing (whole degrees) as number texts. A record with a fault must not be
// written.
[[nodiscard]] RecordFault formatQsoRecord(const QsoFields& contact, float distanceValue,
                                          float bearingValue, RecordLine& record);

}  // namespace meridox
