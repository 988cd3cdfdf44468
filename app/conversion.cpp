#include "app/conversion.hpp"

#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"
#include "text/number_conversion.hpp"

namespace meridox {

namespace {

constexpr std::string_view spannedLinesMessage =
    "Fehler: Zeilen bis zum schlie\341enden \" als ein Eintrag gelesen";
constexpr std::string_view controlByteMessage =
    "Fehler: Feld mit Steuerzeichen, QSO nicht \201bernommen";
constexpr std::string_view unclosedQuoteMessage =
    "Fehler: schlie\341endes \" fehlt, Rest der Datei als ein Eintrag gelesen";
constexpr std::string_view brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

}  // namespace

ItemOutcome spannedLinesOutcome(bool unclosed)
{
    ItemOutcome outcome;
    outcome.add(OutcomeLine::Kind::message, unclosed ? unclosedQuoteMessage : spannedLinesMessage);
    return outcome;
}

ItemOutcome Conversion::take(std::string_view item, bool spannedLines, bool unclosed)
{
    ItemOutcome outcome = spannedLines ? spannedLinesOutcome(unclosed) : ItemOutcome{};
    if (!headerPhase_) {
        takeLine(item, outcome);
        return outcome;
    }
    // A header item starts with no digit, so it is never a contact line too.
    const HeaderRecognition header = recogniseHeaderLine(Text(item));
    if (!header.message.empty()) {
        outcome.add(OutcomeLine::Kind::message, header.message);
    }
    if (header.recognised) {
        takeStation(header.ownCall, header.ownLocator, outcome);
    }
    return outcome;
}

void Conversion::takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome)
{
    ownCall_ = ownCall;
    ownLocator_ = ownLocator;
    headerPhase_ = false;
    outcome.headerFound = true;
}

void Conversion::takeLine(std::string_view item, ItemOutcome& outcome)
{
    QsoLineResult qso = parseQsoLine(item);
    if (!qso.recognised) {
        return;
    }
    if (!qso.complete) {
        outcome.add(OutcomeLine::Kind::echo, item);
        outcome.add(OutcomeLine::Kind::message, qso.message);
        return;
    }
    takeContact(qso.fields, item, outcome);
}

void Conversion::takeContact(QsoFields& fields, std::string_view echo, ItemOutcome& outcome)
{
    outcome.add(OutcomeLine::Kind::echo, echo);
    const DistanceBearing way =
        computeDistanceBearing(ownLocator_, fields.contactLocator, distance_);
    writtenNumberText(way.distanceValue, fields.distanceText);
    writtenNumberText(way.bearingValue, fields.bearingText);
    if (!formatQsoRecord(fields, record_)) {
        outcome.add(OutcomeLine::Kind::message, recordFault(record_.view()) == RecordFault::broken
                                                    ? brokenRecordMessage
                                                    : controlByteMessage);
        return;
    }
    outcome.add(OutcomeLine::Kind::record, record_.view());
    if (way.rejected != RejectedLocator::none) {
        locatorMessage_ = (way.rejected == RejectedLocator::own
                               ? "Fehler: eigener Locator " + ownLocator_
                               : "Fehler: Locator " + Text(fields.contactLocator)) +
                          " ung\201ltig, Entfernung und Richtung 0";
        outcome.add(OutcomeLine::Kind::message, locatorMessage_);
    }
}

}  // namespace meridox
