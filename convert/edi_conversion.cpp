#include "convert/edi_conversion.hpp"

#include <string>

#include "reader/band_group.hpp"
#include "reader/edi_lines.hpp"
#include "reader/edi_record.hpp"

namespace meridox {

void EdiConversion::take(std::string_view line, ItemOutcome& outcome)
{
    if (firstLine_) {
        firstLine_ = false;
        line = withoutByteOrderMark(line);
    }
    switch (phase_) {
        case Phase::beforeIdentifier:
            if (isEdiIdentifier(line)) {
                phase_ = Phase::header;
            }
            break;
        case Phase::header: takeHeader(line, outcome); break;
        case Phase::records: takeRecord(line, outcome); break;
        case Phase::afterRecords:
        case Phase::refused: break;
    }
}

void EdiConversion::takeHeader(std::string_view line, ItemOutcome& outcome)
{
    if (!isRecordsLine(line)) {
        takeHeaderLine(line, header_);
        return;
    }
    message_ = headerFault(header_, true);
    if (!message_.empty()) {
        // No record without the own station: the rest is passed over.
        outcome.add(OutcomeLine::Kind::message, message_);
        phase_ = Phase::refused;
        return;
    }
    phase_ = Phase::records;
    declared_ = declaredRecords(line);
    const std::optional<char> bandLetter =
        header_.band ? scoringGroupForBand(*header_.band) : std::nullopt;
    if (source_ == LetterSource::bandOrDefault) {
        letter_ = Text(1, bandLetter.value_or('C'));
    }
    conversion_.takeStation(*header_.ownCall, *header_.ownLocator, outcome);
    if (bandLetter && Text(1, *bandLetter) == letter_) {
        return;
    }
    if (!header_.band) {
        message_ = "Fehler: kein PBand im EDI-Kopf, geschrieben wird " + letter_;
    } else if (!bandLetter) {
        message_ = "Fehler: PBand " + *header_.band +
                   " nennt keine Wertungsgruppe, geschrieben wird " + letter_;
    } else {
        message_ = "Fehler: PBand " + *header_.band + " ist Wertungsgruppe " +
                   Text(1, *bandLetter) + ", geschrieben wird " + letter_;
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
    const EdiRecord record = parseEdiRecord(line, header_.firstDay);
    if (!record.complete) {
        outcome.add(OutcomeLine::Kind::echo, line);
        outcome.add(OutcomeLine::Kind::message, record.message);
        return;
    }
    conversion_.takeContact(record.fields, line, outcome);
}

void EdiConversion::finish(ItemOutcome& outcome)
{
    if (phase_ == Phase::beforeIdentifier || phase_ == Phase::header) {
        message_ = headerFault(header_, false);
        outcome.add(OutcomeLine::Kind::message, message_);
    } else if (phase_ != Phase::refused && declared_ && *declared_ != found_) {
        message_ = "Fehler: " + std::to_string(*declared_) + " QSO-Zeilen angegeben, " +
                   std::to_string(found_) + " gefunden";
        outcome.add(OutcomeLine::Kind::message, message_);
    }
}

}  // namespace meridox
