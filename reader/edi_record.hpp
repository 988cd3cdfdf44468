#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/qso_fields.hpp"
#include "reader/edi_header.hpp"

namespace meridox {

// A record line of nothing but semicolons, blanks and TABs, or an empty one:
// passed over without a word, though it counts as one of the records.
[[nodiscard]] bool isEmptyRecord(std::string_view line) noexcept;

// Field number (from 1) of a record line, without the blank space around
// it; nothing when the line has fewer fields.
[[nodiscard]] std::optional<std::string_view> ediRecordField(std::string_view line,
                                                             std::size_t number);

// Field 15 is "D", in any case: the log marks the contact as a duplicate.
[[nodiscard]] bool marksDuplicate(std::string_view line);

// What one EDI record gives: the fields of a contact up to its locator, as a
// column log's contact line gives them, or the message of the first field that
// fails.
struct EdiRecord {
    bool complete = false;
    bool duplicate = false;  // field 15 marks it as a duplicate
    QsoFields fields;
    std::string_view message;
    // Where a complete record's locator field begins, without the blank
    // space before it.
    const char* locatorField = nullptr;
};

// Takes a record apart: date (a day of the calendar, YYMMDD in the century
// nearest the contest's first day, or YYYYMMDD), time, call, report and serial given and received,
// the contact's locator.
[[nodiscard]] EdiRecord parseEdiRecord(std::string_view line,
                                       const std::optional<ContestDay>& firstDay);

}  // namespace meridox
