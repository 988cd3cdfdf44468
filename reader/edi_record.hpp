#pragma once

#include <optional>
#include <string_view>

#include "common/qso_fields.hpp"
#include "reader/edi_header.hpp"

namespace meridox {

// A record line of nothing but semicolons, blanks and TABs, or an empty one:
// passed over without a word, though it counts as one of the records.
[[nodiscard]] bool isEmptyRecord(std::string_view line) noexcept;

// What one EDI record gives: the fields of a contact up to its locator, as a
// column log's contact line gives them, or the message of the first field that
// fails.
struct EdiRecord {
    bool complete = false;
    QsoFields fields;
    std::string_view message;
};

// Takes a record apart: date (YYMMDD in the century of the contest's first
// day, or YYYYMMDD), time, call, report and serial given and received, the
// contact's locator.
// locatorField: where a complete record's locator field begins, without
// the blank space before it.
[[nodiscard]] EdiRecord parseEdiRecord(std::string_view line,
                                       const std::optional<ContestDay>& firstDay,
                                       const char** locatorField = nullptr);

}  // namespace meridox
