#include "convert/contact_path.hpp"

#include "convert/contest_report.hpp"
#include "geo/locator.hpp"

namespace meridox {

namespace {

constexpr std::string_view controlByteMessage =
    "Fehler: Feld mit Steuerzeichen, QSO nicht \201bernommen";
constexpr std::string_view brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";
constexpr std::string_view squareCentreMessage =
    "Fehler: Locator mit 4 Zeichen, genommen wird die Mitte des Mittelfelds";

}  // namespace

void ContactPath::takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome)
{
    ownCall_ = ownCall;
    ownLocator_ = ownLocator;
    headerPhase_ = false;
    outcome.headerFound = true;
    if (report_ != nullptr) {
        report_->takeStation(ownCall, ownLocator);
    }
    sayIfSquareCentre(ownLocator, outcome);
}

void ContactPath::saySquareCentre(std::string_view locator, ItemOutcome& outcome)
{
    if (isSquareLocator(locator)) {
        squareCentreSaid_ = true;
        outcome.add(OutcomeLine::Kind::message, squareCentreMessage);
    }
}

bool ContactPath::takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome)
{
    // Echo and record of a printable ASCII line need no glyph check on the screen.
    const bool asciiOnly = contact.fromPrintableAscii;
    outcome.add(OutcomeLine::Kind::echo, echo, {}, asciiOnly);
    const DistanceBearing way =
        computeDistanceBearing(ownLocator_, contact.contactLocator, distance_);
    const RecordFault fault =
        formatQsoRecord(contact, way.distanceValue, way.bearingValue, record_);
    if (fault != RecordFault::none) {
        outcome.add(OutcomeLine::Kind::message,
                    fault == RecordFault::broken ? brokenRecordMessage : controlByteMessage);
        sayIfSquareCentre(contact.contactLocator, outcome);
        return false;
    }
    outcome.add(OutcomeLine::Kind::record, record_.view(), record_.line(), asciiOnly);
    if (way.rejected != RejectedLocator::none) {
        locatorMessage_ = (way.rejected == RejectedLocator::own
                               ? "Fehler: eigener Locator " + ownLocator_
                               : "Fehler: Locator " + Text(contact.contactLocator)) +
                          " ung\201ltig, Entfernung und Richtung 0";
        outcome.add(OutcomeLine::Kind::message, locatorMessage_);
    }
    sayIfSquareCentre(contact.contactLocator, outcome);
    return true;
}

void ContactPath::takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome,
                              const ContactFacts& facts)
{
    if (takeContact(contact, echo, outcome) && report_ != nullptr) {
        report_->takeContact(contact, facts);
    }
}

TargetHeaderLines ContactPath::targetHeader(ScoringGroup group) const
{
    return targetHeaderLines(group, ownCall_, ownLocator_);
}

}  // namespace meridox
