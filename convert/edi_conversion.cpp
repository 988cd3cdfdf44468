#include "convert/edi_conversion.hpp"

#include <string>

#include "reader/band_group.hpp"
#include "reader/edi_lines.hpp"
#include "reader/edi_record.hpp"

namespace meridox {

void EdiConversion::take(std::string_view line, ItemOutcome& outcome)
{
    switch (phase_) {
        case Phase::header:
            if (headerReader_.endsHeader(line)) {
                takeRecordsLine(line, outcome);
            }
            break;
        case Phase::records: takeRecord(line, outcome); break;
        case Phase::afterRecords:
        case Phase::refused: break;
    }
}

void EdiConversion::takeRecordsLine(std::string_view line, ItemOutcome& outcome)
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
    const std::optional<char> bandLetter =
        header.band ? scoringGroupForBand(*header.band) : std::nullopt;
    if (source_ == LetterSource::bandOrDefault) {
        letter_ = Text(1, bandLetter.value_or('C'));
    }
    conversion_.takeStation(*header.ownCall, *header.ownLocator, outcome);
    if (bandLetter && Text(1, *bandLetter) == letter_) {
        return;
    }
    if (!header.band) {
        message_ = "Fehler: kein PBand im EDI-Kopf, geschrieben wird " + letter_;
    } else if (!bandLetter) {
        message_ = "Fehler: PBand " + *header.band +
                   " nennt keine Wertungsgruppe, geschrieben wird " + letter_;
    } else {
        message_ = "Fehler: PBand " + *header.band + " ist Wertungsgruppe " + Text(1, *bandLetter) +
                   ", geschrieben wird " + letter_;
    }
    outcome.add(OutcomeLine::Kind::message, message_);
}

void EdiConversion::takeRecord(std::string_view line, ItemOutcome& outcome)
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
    conversion_.takeContact(record.fields, line, outcome);
}

void EdiConversion::finish(ItemOutcome& outcome)
{
    if (phase_ == Phase::header) {
        message_ = headerFault(headerReader_.header(), false);
        outcome.add(OutcomeLine::Kind::message, message_);
    } else if (phase_ != Phase::refused && declared_ && *declared_ != found_) {
        message_ = "Fehler: " + std::to_string(*declared_) + " QSO-Zeilen angegeben, " +
                   std::to_string(found_) + " gefunden";
        outcome.add(OutcomeLine::Kind::message, message_);
    }
}

}  // namespace meridox
