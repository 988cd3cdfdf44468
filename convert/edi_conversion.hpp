#pragma once

#include <optional>
#include <string_view>

#include "convert/conversion.hpp"
#include "reader/edi_header.hpp"
#include "text/text.hpp"

namespace meridox {

// Where the scoring group letter of a run comes from: as given (-g, a typed
// answer, the batch's choice), or, for an EDI log, from its PBand when the
// answer was empty (C when PBand names no group).
enum class LetterSource { given, bandOrDefault };

// What one run knows while it converts an EDI log, line by line: the lines
// before the identifier, the header up to "[QSORecords", the records up to
// the next section; every contact goes the column log's way.
class EdiConversion {
public:
    EdiConversion(const Text& scoringGroupLetter, LetterSource source)
        : letter_(scoringGroupLetter), source_(source)
    {
    }

    // One whole line; its lines are added to outcome, which the caller
    // empties before each line.
    void take(std::string_view line, ItemOutcome& outcome);
    // A line too long to be taken, which has had its own line: among the
    // records it is one of the record lines found.
    void passOverTooLong() noexcept
    {
        if (phase_ == Phase::records) {
            ++found_;
        }
    }
    // What the end of the source shows: a header never ended, or a record
    // count other than the declared one.
    void finish(ItemOutcome& outcome);

    [[nodiscard]] bool headerPhase() const noexcept { return conversion_.headerPhase(); }
    [[nodiscard]] const Text& ownCall() const noexcept { return conversion_.ownCall(); }
    [[nodiscard]] const Text& ownLocator() const noexcept { return conversion_.ownLocator(); }
    // The letter the target header gets, known once the header is taken.
    [[nodiscard]] const Text& scoringGroupLetter() const noexcept { return letter_; }
    // Fewer records than "[QSORecords;N]" declared: the log looks cut short.
    [[nodiscard]] bool fewerRecordsThanDeclared() const noexcept
    {
        return declared_ && found_ < *declared_;
    }
    // The record lines that "[QSORecords;N]" declared (0 when none did), and
    // those found.
    [[nodiscard]] long recordsDeclared() const noexcept { return declared_.value_or(0); }
    [[nodiscard]] long recordsFound() const noexcept { return found_; }

private:
    enum class Phase { header, records, afterRecords, refused };
    // The "[QSORecords" line: the header is whole, or the log is refused.
    void takeRecordsLine(std::string_view line, ItemOutcome& outcome);
    void takeRecord(std::string_view line, ItemOutcome& outcome);

    Conversion conversion_;
    Text letter_;
    LetterSource source_;
    Phase phase_ = Phase::header;
    EdiHeaderReader headerReader_;
    std::optional<long> declared_;
    long found_ = 0;
    Text message_;  // a line made for this line or the end
};

}  // namespace meridox
