#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "convert/contact_path.hpp"
#include "convert/log_format.hpp"
#include "reader/adif_fields.hpp"
#include "reader/adif_record.hpp"
#include "text/text.hpp"

namespace meridox {

// An ADIF (ADI) log: its header, if any, up to <EOH>, then records ended by
// <EOR>, each one a contact on the one contact path. The own station comes
// from the first record; the records of the run's group are written, those
// of other groups counted.
class AdifLog final : public LogFormat {
public:
    AdifLog(ScoringGroup group, LetterSource source) noexcept : group_(group), source_(source)
    {
        path_.takeSquareCentres();
    }

    [[nodiscard]] static bool isItsForm(std::string_view start) noexcept;

    void takeGivenStation(const GivenStation& station) override { given_ = station; }
    // One whole record, its echo as the item.
    [[nodiscard]] ReadResult read(SourceFile& source) override;
    // The record that read gave.
    void take(const ReadResult& read, ItemOutcome& outcome) override;
    // A last record without <EOR>, a field past the end of the file, and the
    // records of other groups, each said in one line.
    [[nodiscard]] FormatEnd finish(ItemOutcome& outcome) override;
    // The group and the contacts; ADIF has no own points and no duplicate mark.
    void reportTo(ContestReport& report) override { path_.reportTo(report); }
    [[nodiscard]] bool headerPhase() const noexcept override
    {
        return !severalGroups_ && path_.headerPhase();
    }
    [[nodiscard]] TargetHeaderLines targetHeader() const override
    {
        return path_.targetHeader(group_);
    }
    // Its one group; a log of several is refused with their counts. Only a
    // regular file is read to its end, once more on its own; from a pipe the
    // first record's group in the look.
    [[nodiscard]] OwnGroup ownGroup(const Text& log, std::string_view start) const override;
    // By the earliest QSO_DATE of each group's records: one data file a group.
    [[nodiscard]] DataFileNaming nameDataFile(const Text& log, SourceFile& source,
                                              std::optional<ScoringGroup> given) override;

private:
    enum class Phase { station, records, refused };
    void takeStation(ItemOutcome& outcome);
    // Left to the log: its group when it names one; a log of several is
    // refused. Only a regular file is read ahead, once more on its own.
    void chooseGroup(const SourceFile& source);
    // The record's groups; most records name the band of the one before.
    const AdifGroups& groupsOfRecord();

    ContactPath path_;
    ScoringGroup group_;
    LetterSource source_;
    Phase phase_ = Phase::station;
    std::optional<AdifFieldReader> fields_;
    AdifRecord record_;
    AdifContactRules rules_;
    bool cutShort_ = false;  // the source ended inside a record
    std::optional<GivenStation> given_;
    Text ownLocator_;
    Text firstMyGridsquare_;  // as the first record wrote it
    Text lastBand_;
    Text lastFreq_;
    AdifGroups lastGroups_;
    AdifEcho echo_;
    Text message_;                        // one made for this record or the end
    Text bandMessage_;                    // BAND against FREQ
    Text stationMessage_;                 // the log's station against the given one
    std::array<long, 14> otherGroups_{};  // records of each other group, A to N
    bool severalGroups_ = false;          // left to the log, which names several
    std::array<long, 14> groupCounts_{};
};

}  // namespace meridox
