#pragma once

#include <string_view>

#include "common/qso_fields.hpp"
#include "common/scoring_group.hpp"
#include "convert/item_outcome.hpp"
#include "geo/distance_bearing.hpp"
#include "text/text.hpp"
#include "writer/qso_record.hpp"
#include "writer/target_header.hpp"

namespace meridox {

class ContestReport;
struct ContactFacts;

// The one path of a contact, whatever the form of its log: a format's
// reader hands it the own station once it has it (takeStation), then every
// contact whose fields it has cut (takeContact). Each step adds its lines to
// the outcome of the current item; the caller empties it before each item.
class ContactPath {
public:
    // The own station is known: the header phase ends, and the target gets
    // its header lines after the lines of this item.
    void takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome);

    // A whole contact, shown as echo: distance and bearing from the own and
    // the contact's locator, then the record, or the one line that says why
    // it is refused; whether it got its record.
    bool takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome);
    // The same for a log that is reported on: a contact that gets its record
    // goes to the report too, with the facts its format has of it.
    void takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome,
                     const ContactFacts& facts);

    // The contest robot's view of the log, when one is asked for: from now on
    // it gets the station and the contacts.
    void reportTo(ContestReport& report) noexcept { report_ = &report; }
    [[nodiscard]] ContestReport* report() const noexcept { return report_; }

    // A four-character locator stands for its square's centre: the first one,
    // the own or a contact's, gets a line after its lines.
    void takeSquareCentres() noexcept { distance_.squareCentres = true; }

    [[nodiscard]] bool headerPhase() const noexcept { return headerPhase_; }
    // The two header lines of the target, once the station is known.
    [[nodiscard]] TargetHeaderLines targetHeader(ScoringGroup group) const;

private:
    void sayIfSquareCentre(std::string_view locator, ItemOutcome& outcome)
    {
        if (distance_.squareCentres && !squareCentreSaid_) {
            saySquareCentre(locator, outcome);
        }
    }
    void saySquareCentre(std::string_view locator, ItemOutcome& outcome);

    bool headerPhase_ = true;
    bool squareCentreSaid_ = false;
    Text ownCall_;
    Text ownLocator_;
    DistanceState distance_;
    RecordLine record_;
    Text locatorMessage_;
    ContestReport* report_ = nullptr;
};

}  // namespace meridox
