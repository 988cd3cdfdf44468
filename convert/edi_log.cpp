#include "convert/edi_log.hpp"

#include <string>
#include <utility>

#include "convert/contest_report.hpp"
#include "reader/edi_lines.hpp"
#include "reader/edi_record.hpp"
#include "reader/edi_score_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

void EdiLog::take(std::string_view line, ItemOutcome& outcome)
{
    switch (phase_) {
        case Phase::header:
            if (path_.report() != nullptr) {
                takeClaimLine(line, claims_);
            }
            if (headerReader_.endsHeader(line)) {
                takeRecordsLine(line, outcome);
            }
            break;
        case Phase::records: takeRecord(line, outcome); break;
        case Phase::afterRecords:
        case Phase::refused: break;
    }
}

namespace {

constexpr std::string_view misspeltMessage =
    "Fehler: Kennung [REGITEST; falsch geschrieben, gelesen als [REG1TEST;";
constexpr std::string_view duplicateMessage = "Fehler: QSO im Log als doppelt markiert (D)";

}  // namespace

void EdiLog::noteMisspeltIdentifier(ItemOutcome& outcome)
{
    if (headerReader_.misspeltIdentifier()) {
        outcome.add(OutcomeLine::Kind::message, misspeltMessage);
    }
}

void EdiLog::takeRecordsLine(std::string_view line, ItemOutcome& outcome)
{
    const EdiHeader& header = headerReader_.header();
    const EdiHeader& withStation = headerWithStation(outcome);
    message_ = headerFault(withStation, true);
    if (!message_.empty()) {
        // No record without the own station: the rest is passed over.
        noteMisspeltIdentifier(outcome);
        outcome.add(OutcomeLine::Kind::message, message_);
        phase_ = Phase::refused;
        return;
    }
    phase_ = Phase::records;
    declared_ = declaredRecords(line);
    const std::optional<ScoringGroup> bandGroup =
        header.band ? ScoringGroup::ofBand(*header.band) : std::nullopt;
    if (source_ == LetterSource::bandOrDefault) {
        group_ = bandGroup.value_or(ScoringGroup::fallback());
    }
    if (ContestReport* report = path_.report()) {
        report->takeGroup(group_);
        report->takeClaims(std::move(claims_));
    }
    noteMisspeltIdentifier(outcome);
    path_.takeStation(*withStation.ownCall, *withStation.ownLocator, outcome);
    if (bandGroup == group_) {
        return;
    }
    const Text written = ", geschrieben wird " + group_.text();
    if (!header.band) {
        message_ = "Fehler: kein PBand im EDI-Kopf" + written;
    } else if (!bandGroup) {
        message_ = "Fehler: PBand " + *header.band + " nennt keine Wertungsgruppe" + written;
    } else {
        message_ =
            "Fehler: PBand " + *header.band + " ist Wertungsgruppe " + bandGroup->text() + written;
    }
    outcome.add(OutcomeLine::Kind::message, message_);
}

const EdiHeader& EdiLog::headerWithStation(ItemOutcome& outcome)
{
    if (!given_) {
        return headerReader_.header();
    }
    withStation_ = headerReader_.header();
    EdiHeader& header = withStation_;
    Text call = header.ownCall.value_or(Text());
    Text locator = header.ownLocator.value_or(Text());
    stationMessage_ = completeFromGivenStation(call, locator, *given_);
    if (!stationMessage_.empty()) {
        outcome.add(OutcomeLine::Kind::message, stationMessage_);
    }
    if (!call.empty()) {
        header.ownCall = call;
    }
    if (!locator.empty()) {
        header.ownLocator = locator;
    }
    return header;
}

void EdiLog::takeRecord(std::string_view line, ItemOutcome& outcome)
{
    if (isSectionLine(line)) {
        phase_ = Phase::afterRecords;
        return;
    }
    if (withoutBlankSpace(line).empty()) {
        return;
    }
    ++found_;
    if (isEmptyRecord(line)) {
        return;
    }
    const EdiRecord record = parseEdiRecord(line, headerReader_.header().firstDay);
    if (!record.complete) {
        outcome.add(OutcomeLine::Kind::echo, line);
        outcome.add(OutcomeLine::Kind::message, record.message);
        return;
    }
    if (path_.report() == nullptr) {
        path_.takeContact(record.fields, line, outcome);
    } else {
        takeReported(record, line, outcome);
    }
    if (record.duplicate) {
        outcome.add(OutcomeLine::Kind::message, duplicateMessage);
    }
}

inline void EdiLog::takeReported(const EdiRecord& record, std::string_view line,
                                 ItemOutcome& outcome)
{
    const EdiScoreFields score =
        ediScoreFields(line.substr(static_cast<std::size_t>(record.locatorField - line.data())));
    const ContactFacts facts{score.locator, score.points, record.duplicate};
    path_.takeContact(record.fields, line, outcome, facts);
}

FormatEnd EdiLog::finish(ItemOutcome& outcome)
{
    if (phase_ == Phase::header) {
        noteMisspeltIdentifier(outcome);
        message_ = headerFault(headerReader_.header(), false);
        outcome.add(OutcomeLine::Kind::message, message_);
        return {};
    }
    if (phase_ == Phase::refused) {
        return {};
    }
    const Text found = std::to_string(found_) + " gefunden";
    if (!declared_) {
        message_ = "Fehler: Zahl der QSO-Zeilen in [QSORecords nicht lesbar, " + found;
        outcome.add(OutcomeLine::Kind::message, message_);
        return {};
    }
    const int comparison = compareCount(*declared_, found_);
    if (comparison == 0) {
        return {};
    }
    message_ = "Fehler: " + *declared_ + " QSO-Zeilen angegeben, " + found;
    outcome.add(OutcomeLine::Kind::message, message_);
    if (comparison < 0) {
        return {};
    }
    return {FormatEnd::Kind::recordsMissing, *declared_, found_};
}

OwnGroup EdiLog::ownGroup(const Text& /*log*/, std::string_view start) const
{
    return groupByBand(headerInStart(start).header.band);
}

bool EdiLog::headerInLook(std::string_view start)
{
    return headerInStart(start).whole;
}

bool EdiLog::isItsForm(std::string_view start) noexcept
{
    return startsEdiLog(start);
}

DataFileNaming EdiLog::nameDataFile(const Text& log, SourceFile& source,
                                    std::optional<ScoringGroup> given)
{
    EdiHeaderReader reader;
    for (;;) {
        const ReadResult read = source.readLine();
        if (read.kind == ReadResult::Kind::readError) {
            return nameByLogName(log, given, NamingRefusal::unreadable, read.error);
        }
        if (read.kind == ReadResult::Kind::endOfSource) {
            break;
        }
        if (read.kind == ReadResult::Kind::item && reader.endsHeader(read.item)) {
            break;
        }
    }
    return nameByContestDay(log, reader.header().firstDay, reader.header().band, given);
}

}  // namespace meridox
