#include "convert/column_log.hpp"

#include "convert/contest_report.hpp"
#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"

namespace meridox {

namespace {

constexpr std::string_view spannedMessage =
    "Fehler: Zeilen bis zum schlie\341enden \" als ein Eintrag gelesen";

}  // namespace

void ColumnLog::take(std::string_view item, bool spannedLines, ItemOutcome& outcome)
{
    if (spannedLines) {
        outcome.add(OutcomeLine::Kind::message, spannedMessage);
    }
    if (!path_.headerPhase()) {
        const QsoLineResult qso = parseQsoLine(item);
        if (!qso.recognised) {
            return;
        }
        if (!qso.complete) {
            outcome.add(OutcomeLine::Kind::echo, item);
            outcome.add(OutcomeLine::Kind::message, qso.message);
            return;
        }
        if (path_.report() != nullptr) {
            takeReported(qso, item, outcome);
            return;
        }
        path_.takeContact(qso.contact, item, outcome);
        return;
    }
    // A header item starts with no digit, so it is never a contact line too.
    const HeaderRecognition header = recogniseHeaderLine(item);
    if (!header.message.empty()) {
        outcome.add(OutcomeLine::Kind::message, header.message);
    }
    if (header.recognised) {
        path_.takeStation(header.ownCall, header.ownLocator, outcome);
    }
}

OwnGroup ColumnLog::ownGroup(const Text& log, std::string_view start) const
{
    return groupByLogName(log, darcGroupOfHeader(start));
}

void ColumnLog::reportTo(ContestReport& report)
{
    report.takeGroup(group_);
    path_.reportTo(report);
}

inline void ColumnLog::takeReported(const QsoLineResult& qso, std::string_view item,
                                    ItemOutcome& outcome)
{
    // The km up to the first blank or TAB.
    const std::string_view km = qso.distanceColumn;
    std::size_t end = 0;
    while (end < km.size() && km[end] != ' ' && km[end] != '\t') {
        ++end;
    }
    const ContactFacts facts{qso.contact.contactLocator, km.substr(0, end), std::nullopt};
    path_.takeContact(qso.contact, item, outcome, facts);
}

DataFileNaming ColumnLog::nameDataFile(const Text& log, SourceFile& source,
                                       std::optional<ScoringGroup> given)
{
    // A log all the same, only saved in a form that is not read: said so,
    // with the way to the form that is.
    const Text utf16(source.utf16Name());
    return nameByLogName(
        log, given, utf16.empty() ? NamingRefusal::notInNamedForm : NamingRefusal::utf16, 0, utf16);
}

}  // namespace meridox
