#include "convert/conversion.hpp"

#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"

namespace meridox {

namespace {

constexpr std::string_view spannedMessage =
    "Fehler: Zeilen bis zum schlie\341enden \" als ein Eintrag gelesen";
constexpr std::string_view controlByteMessage =
    "Fehler: Feld mit Steuerzeichen, QSO nicht \201bernommen";
constexpr std::string_view brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

}  // namespace

void Conversion::take(std::string_view item, bool spannedLines, ItemOutcome& outcome)
{
    if (spannedLines) {
        outcome.add(OutcomeLine::Kind::message, spannedMessage);
    }
    if (!headerPhase_) {
        const QsoLineResult qso = parseQsoLine(item);
        if (!qso.recognised) {
            return;
        }
        if (!qso.complete) {
            outcome.add(OutcomeLine::Kind::echo, item);
            outcome.add(OutcomeLine::Kind::message, qso.message);
            return;
        }
        takeContact(qso.contact, item, outcome);
        return;
    }
    // A header item starts with no digit, so it is never a contact line too.
    const HeaderRecognition header = recogniseHeaderLine(item);
    if (!header.message.empty()) {
        outcome.add(OutcomeLine::Kind::message, header.message);
    }
    if (header.recognised) {
        takeStation(header.ownCall, header.ownLocator, outcome);
    }
}

void Conversion::takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome)
{
    ownCall_ = ownCall;
    ownLocator_ = ownLocator;
    headerPhase_ = false;
    outcome.headerFound = true;
}

void Conversion::takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome)
{
    // Echo and record of a plain line need no glyph check on the screen.
    const bool plain = contact.fromPlainLine;
    outcome.add(OutcomeLine::Kind::echo, echo, {}, plain);
    const DistanceBearing way =
        computeDistanceBearing(ownLocator_, contact.contactLocator, distance_);
    const RecordFault fault =
        formatQsoRecord(contact, way.distanceValue, way.bearingValue, record_);
    if (fault != RecordFault::none) {
        outcome.add(OutcomeLine::Kind::message,
                    fault == RecordFault::broken ? brokenRecordMessage : controlByteMessage);
        return;
    }
    outcome.add(OutcomeLine::Kind::record, record_.view(), record_.line(), plain);
    if (way.rejected != RejectedLocator::none) {
        locatorMessage_ = (way.rejected == RejectedLocator::own
                               ? "Fehler: eigener Locator " + ownLocator_
                               : "Fehler: Locator " + Text(contact.contactLocator)) +
                          " ung\201ltig, Entfernung und Richtung 0";
        outcome.add(OutcomeLine::Kind::message, locatorMessage_);
    }
}

}  // namespace meridox
