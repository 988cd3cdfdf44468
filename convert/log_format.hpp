#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/scoring_group.hpp"
#include "convert/given_station.hpp"
#include "convert/item_outcome.hpp"
#include "convert/log_naming.hpp"
#include "files/source_file.hpp"
#include "text/text.hpp"
#include "writer/target_header.hpp"

namespace meridox {

class ContestReport;

// Where the scoring group of a run comes from: as given (-g, a typed answer,
// the batch's choice), or from the log (an EDI log's PBand) when the answer
// was empty, C when the log names none; or, for -g auto, the group the log
// names itself (LogFormat::ownGroup), a log that names none refused.
enum class LetterSource { given, bandOrDefault, ownGroup };

// How a source ended, as its format sees it at the end.
struct FormatEnd {
    enum class Kind {
        whole,
        recordsMissing,  // fewer records than the log declares: it looks cut short
        cutShort,        // it ends inside a unit, and has said so: it looks cut short
        unreadForm,      // a form that is known and not read: nothing is converted
        severalGroups,   // the log was to name the group and names several: not converted
    };
    Kind kind = Kind::whole;
    // recordsMissing: the records the log declares and the record lines found.
    Text declared;  // its digits
    long found = 0;
    UnreadForm form = UnreadForm::adx;  // unreadForm
    std::array<long, 14> groups{};      // severalGroups: the contacts of each group, A to N
};

// One form of source log (the column table, EDI). The read loop is handed
// one and knows no other: the format reads its source in its own units,
// takes each one, and hands the own station and every contact it cuts to
// the one contact path (ContactPath), which makes the lines of the outcome.
class LogFormat {
public:
    virtual ~LogFormat() = default;

    // The next unit of the source: an item, or a whole line.
    [[nodiscard]] virtual ReadResult read(SourceFile& source) = 0;
    // One unit that read gave; its lines go to outcome, which the caller
    // empties before each unit.
    virtual void take(const ReadResult& read, ItemOutcome& outcome) = 0;
    // A unit too long to be taken, which has had its own line.
    virtual void passOver() noexcept {}
    // Before the first unit: the own station for a log whose header names
    // none; one that names its own keeps it.
    virtual void takeGivenStation(const GivenStation&) {}
    // The lines of the end of the source (a header never ended, a record
    // count other than the declared one) and how the source ended.
    [[nodiscard]] virtual FormatEnd finish(ItemOutcome& outcome) = 0;
    // The source's end tells more than its units (a declared record count):
    // an end that comes right after the last pass the run allows is still
    // taken as the end.
    [[nodiscard]] virtual bool endCountsAfterLastPass() const noexcept { return false; }

    // The contest robot's view of this log, asked for before it is read: the
    // format hands it what the view needs of the log beyond its records
    // (its group, the header's claims, each contact's own points and marks).
    virtual void reportTo(ContestReport& report) = 0;

    // Still before the own station.
    [[nodiscard]] virtual bool headerPhase() const noexcept = 0;
    // The target's two header lines, once the station is known.
    [[nodiscard]] virtual TargetHeaderLines targetHeader() const = 0;

    // The group that the log names itself (-g auto), from the look at its
    // start (lookForGroup lines at most).
    [[nodiscard]] virtual OwnGroup ownGroup(const Text& log, std::string_view start) const = 0;

    // For one log of many: its data file and group, from its name or from
    // its own lines, read from source on after the look; given: the group
    // of -g, which wins over the log's own.
    [[nodiscard]] virtual DataFileNaming nameDataFile(const Text& log, SourceFile& source,
                                                      std::optional<ScoringGroup> given) = 0;
};

}  // namespace meridox
