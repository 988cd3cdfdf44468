#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// The first day of the contest, from TDate=YYYYMMDD;YYYYMMDD.
struct ContestDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The first day that TDate names: eight digits before the first ";" (blank
// space around them passed over), the month 01 to 12 and the day 01 to 31;
// nothing otherwise.
[[nodiscard]] std::optional<ContestDay> firstContestDay(std::string_view tdate) noexcept;

// The full year of a two-digit year yy: the century of the contest's first
// day, the next one when yy is below that day's two-digit year; without the
// day, 19yy for 70 to 99 and 20yy below.
[[nodiscard]] int fullYear(int yy, const std::optional<ContestDay>& firstDay) noexcept;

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

private:
    bool firstLine_ = true;
    bool identified_ = false;
    EdiHeader header_;
};

// The N of "[QSORecords;N]", nothing when it holds no number.
[[nodiscard]] std::optional<long> declaredRecords(std::string_view recordsLine) noexcept;

// The one "Fehler: " line for a header that cannot be taken when the records
// begin (recordsLine) or the source ends without them, naming what is missing
// or what is wrong with call and locator; empty when the header is whole.
[[nodiscard]] Text headerFault(const EdiHeader& header, bool recordsLine);

}  // namespace meridox
