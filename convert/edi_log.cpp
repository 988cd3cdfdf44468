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

void EdiLog::takeRecordsLine(std::string_view line, ItemOutcome& outcome)
{
    const EdiHeader& header = headerReader_.header();
    message_ = headerFault(header, true);
    if (!message_.empty()) {
        // No record without the own station: the rest is passed over.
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
    path_.takeStation(*header.ownCall, *header.ownLocator, outcome);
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
    if (path_.report() != nullptr) {
        takeReported(line, outcome);
        return;
    }
    const EdiRecord record = parseEdiRecord(line, headerReader_.header().firstDay);
    if (!record.complete) {
        outcome.add(OutcomeLine::Kind::echo, line);
        outcome.add(OutcomeLine::Kind::message, record.message);
        return;
    }
    path_.takeContact(record.fields, line, outcome);
}

inline void EdiLog::takeReported(std::string_view line, ItemOutcome& outcome)
{
    const char* locatorField = nullptr;
    const EdiRecord record = parseEdiRecord(line, headerReader_.header().firstDay, &locatorField);
    if (!record.complete) {
        outcome.add(OutcomeLine::Kind::echo, line);
        outcome.add(OutcomeLine::Kind::message, record.message);
        return;
    }
    const EdiScoreFields score =
        ediScoreFields(line.substr(static_cast<std::size_t>(locatorField - line.data())));
    const ContactFacts facts{score.locator, score.points, score.duplicateMark};
    path_.takeContact(record.fields, line, outcome, facts);
}

FormatEnd EdiLog::finish(ItemOutcome& outcome)
{
    if (phase_ == Phase::header) {
        message_ = headerFault(headerReader_.header(), false);
        outcome.add(OutcomeLine::Kind::message, message_);
        return {};
    }
    if (phase_ == Phase::refused || !declared_ || *declared_ == found_) {
        return {};
    }
    const Text counts = std::to_string(*declared_) + " QSO-Zeilen angegeben, " +
                        std::to_string(found_) + " gefunden";
    message_ = "Fehler: " + counts;
    outcome.add(OutcomeLine::Kind::message, message_);
    if (found_ > *declared_) {
        return {};
    }
    return {FormatEnd::Kind::recordsMissing, *declared_, found_};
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
