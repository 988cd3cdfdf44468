#include "convert/adif_log.hpp"

#include <algorithm>
#include <string>

#include "common/failure.hpp"
#include "convert/contest_report.hpp"
#include "files/file_names.hpp"
#include "reader/adif_marks.hpp"
#include "reader/calendar_date.hpp"
#include "reader/edi_header.hpp"
#include "reader/station_check.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::string_view cutShortMessage =
    "Fehler: Datei endet mitten in einem Datensatz, sie scheint abgeschnitten";

std::size_t slotOf(ScoringGroup group) noexcept
{
    return static_cast<std::size_t>(group.letter() - 'A');
}

using RecordsOfGroups = std::array<long, 14>;

// The records of each group in a regular file, read once more on its own;
// nothing for any other file.
std::optional<RecordsOfGroups> groupCountsOfFile(const Text& name)
{
    SourceFile file;
    try {
        file.open(WholeName(name));
    } catch (const Failure&) {
        return std::nullopt;
    }
    if (!file.isRegularFile()) {
        return std::nullopt;
    }
    RecordsOfGroups counts{};
    AdifFieldReader fields(file);
    AdifRecord record;
    for (;;) {
        const AdifField field = fields.nextEnd(record);
        if (field.kind == AdifField::Kind::endOfSource) {
            break;
        }
        if (field.kind == AdifField::Kind::endOfRecord) {
            if (const std::optional<ScoringGroup> group = adifGroups(record).group) {
                ++counts[slotOf(*group)];
            }
        }
        if (field.kind != AdifField::Kind::cutShort) {
            record.clear();
        }
    }
    return counts;
}

long namedGroups(const RecordsOfGroups& counts)
{
    return std::count_if(counts.begin(), counts.end(), [](long n) { return n > 0; });
}

std::optional<ScoringGroup> onlyGroup(const RecordsOfGroups& counts)
{
    if (namedGroups(counts) != 1) {
        return std::nullopt;
    }
    const auto slot = std::find_if(counts.begin(), counts.end(), [](long n) { return n > 0; });
    return ScoringGroup::ofLetter(static_cast<char>('A' + (slot - counts.begin())));
}

// The group of the first record in the look at a source's start, for a
// source that cannot be read twice.
std::optional<ScoringGroup> firstGroupInStart(std::string_view start)
{
    AdifRecord record;
    for (std::size_t at = start.find('<'); at != std::string_view::npos;
         at = start.find('<', at + 1)) {
        const std::size_t close = start.find('>', at);
        if (close == std::string_view::npos) {
            break;
        }
        const AdifTag tag = parseAdifTag(start.substr(at + 1, close - at - 1));
        if (!tag.wellFormed) {
            continue;
        }
        if (tag.hasLength) {
            record.take(tag.name, start.substr(close + 1, tag.length), false);
            at = std::min(close + tag.length, start.size() - 1);
        } else if (sameInAnyCase(tag.name, "eoh")) {
            record.clear();
        } else if (sameInAnyCase(tag.name, "eor") && !record.empty()) {
            return adifGroups(record).group;
        }
    }
    return std::nullopt;
}

}  // namespace

bool AdifLog::isItsForm(std::string_view start) noexcept
{
    return startsAdifLog(start);
}

ReadResult AdifLog::read(SourceFile& source)
{
    if (!fields_) {
        fields_.emplace(source);
        if (source_ == LetterSource::bandOrDefault) {
            chooseGroup(source);
        }
    }
    if (severalGroups_) {
        return {};
    }
    record_.clear();
    for (;;) {
        const AdifField field = fields_->nextEnd(record_);
        switch (field.kind) {
            case AdifField::Kind::field: break;
            // The header's fields are not used.
            case AdifField::Kind::endOfHeader: record_.clear(); break;
            case AdifField::Kind::endOfRecord:
                if (record_.empty()) {
                    break;
                }
                echo_.make(record_);
                return {ReadResult::Kind::item, echo_.text()};
            case AdifField::Kind::cutShort: cutShort_ = true; break;
            case AdifField::Kind::endOfSource:
                if (field.read.kind == ReadResult::Kind::endOfSource && !record_.empty()) {
                    cutShort_ = true;
                }
                return field.read;
        }
    }
}

void AdifLog::chooseGroup(const SourceFile& source)
{
    if (!source.isRegularFile()) {
        return;
    }
    const std::optional<RecordsOfGroups> counts = groupCountsOfFile(source.path());
    if (!counts) {
        return;
    }
    if (const std::optional<ScoringGroup> group = onlyGroup(*counts)) {
        group_ = *group;
        source_ = LetterSource::given;
    } else if (namedGroups(*counts) > 1) {
        severalGroups_ = true;
        groupCounts_ = *counts;
    }
}

OwnGroup AdifLog::ownGroup(const Text& log, std::string_view start) const
{
    OwnGroup own;
    std::optional<RecordsOfGroups> counts;
    if (!namesStandardStream(log)) {
        counts = groupCountsOfFile(log);
    }
    own.group = counts ? onlyGroup(*counts) : firstGroupInStart(start);
    if (own.group) {
        return own;
    }
    if (counts && namedGroups(*counts) > 1) {
        own.missing = OwnGroup::Missing::oneGroup;
        own.counts = *counts;
    } else {
        own.missing = OwnGroup::Missing::anyGroup;
    }
    return own;
}

const AdifGroups& AdifLog::groupsOfRecord()
{
    const std::string_view band = record_.value(AdifTagName::band);
    const std::string_view freq = record_.value(AdifTagName::freq);
    if (band != lastBand_ || freq != lastFreq_) {
        lastBand_ = band;
        lastFreq_ = freq;
        lastGroups_ = adifGroups(record_);
    }
    return lastGroups_;
}

void AdifLog::takeStation(ItemOutcome& outcome)
{
    AdifStation station = adifStation(record_);
    if (given_) {
        stationMessage_ = completeFromGivenStation(station.call, station.locator, *given_);
        if (!stationMessage_.empty()) {
            outcome.add(OutcomeLine::Kind::message, stationMessage_);
        }
    }
    if (station.call.empty() || station.locator.empty()) {
        message_ = station.call.empty()
                       ? "Fehler: erstes QSO ohne STATION_CALLSIGN und OPERATOR, nichts konvertiert"
                       : "Fehler: erstes QSO ohne MY_GRIDSQUARE, nichts konvertiert";
        outcome.add(OutcomeLine::Kind::message, message_);
        phase_ = Phase::refused;
        return;
    }
    // The target header has no quoting: a station it cannot take converts nothing.
    if (const std::string_view fault = stationFault(station.call, station.locator);
        !fault.empty()) {
        outcome.add(OutcomeLine::Kind::message, fault);
        phase_ = Phase::refused;
        return;
    }
    ownLocator_ = station.locator;
    firstMyGridsquare_ = record_.value(AdifTagName::myGridsquare);
    phase_ = Phase::records;
    if (source_ == LetterSource::bandOrDefault) {
        group_ = groupsOfRecord().group.value_or(group_);
    }
    if (ContestReport* report = path_.report()) {
        report->takeGroup(group_);
    }
    path_.takeStation(station.call, station.locator, outcome);
}

void AdifLog::take(const ReadResult&, ItemOutcome& outcome)
{
    if (phase_ == Phase::station) {
        takeStation(outcome);
    }
    if (phase_ != Phase::records) {
        return;
    }
    const AdifGroups& groups = groupsOfRecord();
    if (groups.group && *groups.group != group_) {
        ++otherGroups_[slotOf(*groups.group)];
        return;
    }
    // A rover's log: a square other than the first record's is refused.
    if (record_.has(AdifTagName::myGridsquare) &&
        record_.value(AdifTagName::myGridsquare) != firstMyGridsquare_) {
        const AdifStation station = adifStation(record_);
        if (!station.locator.empty() && station.locator != ownLocator_) {
            outcome.add(OutcomeLine::Kind::echo, echo_.text());
            message_ = "Fehler: MY_GRIDSQUARE " + station.locator + " statt " + ownLocator_ +
                       ", QSO nicht \201bernommen";
            outcome.add(OutcomeLine::Kind::message, message_);
            return;
        }
    }
    const AdifContact& contact = rules_.cut(record_, groups, echo_.plain());
    if (!contact.complete) {
        outcome.add(OutcomeLine::Kind::echo, echo_.text());
        outcome.add(OutcomeLine::Kind::message, contact.message);
        return;
    }
    if (path_.report() == nullptr) {
        path_.takeContact(contact.fields, echo_.text(), outcome);
    } else {
        // Small letters are how ADIF writes a locator, no finding of the log.
        const ContactFacts facts{contact.fields.contactLocator.view(), {}, std::nullopt};
        path_.takeContact(contact.fields, echo_.text(), outcome, facts);
    }
    if (contact.bandContradicted) {
        bandMessage_ = "Fehler: BAND " + Text(record_.value(AdifTagName::band)) +
                       " widerspricht FREQ " + Text(record_.value(AdifTagName::freq)) +
                       ", es z\204hlt FREQ";
        outcome.add(OutcomeLine::Kind::message, bandMessage_);
    }
}

FormatEnd AdifLog::finish(ItemOutcome& outcome)
{
    if (severalGroups_) {
        FormatEnd end;
        end.kind = FormatEnd::Kind::severalGroups;
        end.groups = groupCounts_;
        return end;
    }
    long others = 0;
    Text counts;
    for (std::size_t slot = 0; slot < otherGroups_.size(); ++slot) {
        if (otherGroups_[slot] > 0) {
            others += otherGroups_[slot];
            counts += (counts.empty() ? "" : ", ") + Text(1, static_cast<char>('A' + slot)) + ": " +
                      std::to_string(otherGroups_[slot]);
        }
    }
    if (others > 0) {
        message_ = "Fehler: " + std::to_string(others) +
                   " QSOs anderer Wertungsgruppen nicht geschrieben (" + counts + ")";
        outcome.add(OutcomeLine::Kind::message, message_);
    }
    if (!cutShort_) {
        return {};
    }
    outcome.add(OutcomeLine::Kind::message, cutShortMessage);
    FormatEnd end;
    end.kind = FormatEnd::Kind::cutShort;
    return end;
}

DataFileNaming AdifLog::nameDataFile(const Text& log, SourceFile& source,
                                     std::optional<ScoringGroup> given)
{
    // The earliest day of each group's records, as yyyymmdd.
    std::array<FieldText, 14> earliest{};
    AdifFieldReader fields(source);
    AdifRecord record;
    for (;;) {
        const AdifField field = fields.nextEnd(record);
        if (field.kind == AdifField::Kind::endOfSource) {
            if (field.read.kind == ReadResult::Kind::readError) {
                return nameByLogName(log, given, NamingRefusal::unreadable, field.read.error);
            }
            break;
        }
        if (field.kind == AdifField::Kind::endOfRecord) {
            const std::optional<ScoringGroup> group = adifGroups(record).group;
            const std::string_view date = record.value(AdifTagName::qsoDate);
            if (group && date.size() == 8 && contactDate(date, std::nullopt)) {
                FieldText& first = earliest[slotOf(*group)];
                if (first.empty() || date < first.view()) {
                    first.assign(date);
                }
            }
        }
        if (field.kind != AdifField::Kind::cutShort) {
            record.clear();
        }
    }
    const auto dayOf = [](const FieldText& date) {
        return ContestDay{valueOfDigits(date.view().substr(0, 4)),
                          valueOfDigits(date.view().substr(4, 2)),
                          valueOfDigits(date.view().substr(6, 2))};
    };
    if (given) {
        const FieldText& date = earliest[slotOf(*given)];
        return nameByContestDay(log, date.empty() ? std::nullopt : std::optional(dayOf(date)),
                                std::nullopt, given);
    }
    DataFileNaming naming;
    bool first = true;
    for (std::size_t slot = 0; slot < earliest.size(); ++slot) {
        if (earliest[slot].empty()) {
            continue;
        }
        const std::optional<ScoringGroup> group =
            ScoringGroup::ofLetter(static_cast<char>('A' + slot));
        // The batch gives a day that another group holds the group's letter.
        const DataFileNaming one =
            nameByContestDay(log, dayOf(earliest[slot]), std::nullopt, group);
        if (first) {
            naming = one;
            first = false;
        } else {
            naming.moreFiles.push_back({one.dataFile, one.group});
        }
    }
    if (first) {
        naming.refusal = NamingRefusal::noDate;
    }
    return naming;
}

}  // namespace meridox
