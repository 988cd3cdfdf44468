#pragma once

#include <optional>
#include <string_view>

#include "convert/contact_path.hpp"
#include "convert/log_format.hpp"
#include "reader/edi_claims.hpp"
#include "reader/edi_header.hpp"
#include "text/text.hpp"

namespace meridox {

struct EdiRecord;

// An EDI (REG1TEST) log, read by whole lines: the lines before the
// identifier, the header up to "[QSORecords", the records up to the next
// section; every contact goes the column log's way.
class EdiLog final : public LogFormat {
public:
    EdiLog(ScoringGroup group, LetterSource source) noexcept : group_(group), source_(source)
    {
        path_.takeSquareCentres();
    }

    // Whether one of the first lines of a source's start is the identifier.
    [[nodiscard]] static bool isItsForm(std::string_view start) noexcept;

    [[nodiscard]] ReadResult read(SourceFile& source) override { return source.readLine(); }
    void takeGivenStation(const GivenStation& station) override { given_ = station; }
    void take(const ReadResult& read, ItemOutcome& outcome) override { take(read.item, outcome); }
    // One whole line.
    void take(std::string_view line, ItemOutcome& outcome);
    // Among the records, a line too long is one of the record lines found.
    void passOver() noexcept override
    {
        if (phase_ == Phase::records) {
            ++found_;
        }
    }
    // A header never ended, or a record count other than the declared one;
    // fewer records than declared make the log one cut short.
    [[nodiscard]] FormatEnd finish(ItemOutcome& outcome) override;
    [[nodiscard]] bool endCountsAfterLastPass() const noexcept override { return true; }
    // The header's claims, and each record's points and duplicate mark.
    void reportTo(ContestReport& report) override { path_.reportTo(report); }
    [[nodiscard]] bool headerPhase() const noexcept override { return path_.headerPhase(); }
    // With the group that the header left the run, known once it is taken.
    [[nodiscard]] TargetHeaderLines targetHeader() const override
    {
        return path_.targetHeader(group_);
    }
    // Its PBand's.
    [[nodiscard]] OwnGroup ownGroup(const Text& log, std::string_view start) const override;
    // The look holds the whole header.
    [[nodiscard]] static bool headerInLook(std::string_view start);
    // By its TDate and PBand, whatever its name; a header that cannot be
    // read leaves it to its name.
    [[nodiscard]] DataFileNaming nameDataFile(const Text& log, SourceFile& source,
                                              std::optional<ScoringGroup> given) override;

private:
    enum class Phase { header, records, afterRecords, refused };
    // The "[QSORecords" line: the header is whole, or the log is refused.
    void takeRecordsLine(std::string_view line, ItemOutcome& outcome);
    // The header, with the given station where it names none; a line when
    // it names another.
    const EdiHeader& headerWithStation(ItemOutcome& outcome);
    void takeRecord(std::string_view line, ItemOutcome& outcome);
    // A record of a log that is reported on: its facts go to the report too.
    void takeReported(const EdiRecord& record, std::string_view line, ItemOutcome& outcome);
    // The misspelt identifier, said once, right after the header.
    void noteMisspeltIdentifier(ItemOutcome& outcome);

    ContactPath path_;
    ScoringGroup group_;
    LetterSource source_;
    Phase phase_ = Phase::header;
    EdiHeaderReader headerReader_;
    std::optional<Text> declared_;  // the digits of "[QSORecords;N]", when it has them
    long found_ = 0;
    Text message_;  // a line made for this line or the end
    // The header's claims, for the report.
    HeaderClaims claims_;
    std::optional<GivenStation> given_;  // --station, for a header without PCall or PWWLo
    EdiHeader withStation_;
    Text stationMessage_;
};

}  // namespace meridox
