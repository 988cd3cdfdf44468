#pragma once

#include <optional>
#include <string_view>

#include "reader/calendar_date.hpp"
#include "text/text.hpp"

namespace meridox {

// The first day of the contest, from TDate=YYYYMMDD;YYYYMMDD.
using ContestDay = CalendarDate;

// The first day that TDate names: eight digits before the first ";" (blank
// space around them passed over) that are a day of the calendar; nothing
// otherwise.
[[nodiscard]] std::optional<ContestDay> firstContestDay(std::string_view tdate) noexcept;

// yymmdd of the day, as the data file's name has it.
[[nodiscard]] Text yymmdd(const ContestDay& day);

// What the header of an EDI log gives: the KEY=value lines from the
// identifier up to the "[QSORecords" line, the first of each key counting.
struct EdiHeader {
    std::optional<Text> ownCall;     // PCall, every blank removed, in capitals
    std::optional<Text> ownLocator;  // PWWLo, the same
    std::optional<Text> band;        // PBand as written, nothing when empty
    std::optional<ContestDay> firstDay;
    bool tdateSeen = false;  // a TDate line came, valid or not
    bool bandSeen = false;   // a PBand line came, empty or not
};

// Takes one header line: a KEY=value line whose key (in any case) is one the
// conversion needs and has not had yet; every other line is passed over.
void takeHeaderLine(std::string_view line, EdiHeader& header);

// The lines of an EDI log up to its records, one by one: the first without
// its byte order mark, the lines before the identifier passed over, then the
// header's lines taken.
class EdiHeaderReader {
public:
    // True for the "[QSORecords" line after the identifier: the header ends there.
    [[nodiscard]] bool endsHeader(std::string_view line);
    [[nodiscard]] const EdiHeader& header() const noexcept { return header_; }
    // The identifier was spelt "[REGITEST;".
    [[nodiscard]] bool misspeltIdentifier() const noexcept { return misspelt_; }

private:
    bool firstLine_ = true;
    bool identified_ = false;
    bool misspelt_ = false;
    EdiHeader header_;
};

// The header that the lines of a source's start give, and whether its
// "[QSORecords" line is among them (whole: the header ends there).
struct HeaderInStart {
    EdiHeader header;
    bool whole = false;
};
[[nodiscard]] HeaderInStart headerInStart(std::string_view start);

// The N of "[QSORecords;N]", any string of digits, as its digits without
// leading zeros; nothing when it is missing, empty or not digits.
[[nodiscard]] std::optional<Text> declaredRecords(std::string_view recordsLine);

// Below 0, 0 or above 0 as the declared count (digits without leading zeros)
// is below, equal to or above found.
[[nodiscard]] int compareCount(std::string_view declared, long found);

// The one "Fehler: " line for a header that cannot be taken when the records
// begin (recordsLine) or the source ends without them, naming what is missing
// or what is wrong with call and locator; empty when the header is whole.
[[nodiscard]] Text headerFault(const EdiHeader& header, bool recordsLine);

}  // namespace meridox
