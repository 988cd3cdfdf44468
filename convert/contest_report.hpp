#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/qso_fields.hpp"
#include "common/scoring_group.hpp"
#include "convert/contest_view.hpp"
#include "reader/edi_claims.hpp"
#include "text/text.hpp"
#include "writer/contest_map.hpp"

namespace meridox {

// What the view needs of a contact beyond the fields of its record, as its
// format has it.
struct ContactFacts {
    std::string_view locator;  // as written: small letters are a finding
    // The log's own points for it (an EDI record's points, a column log's
    // km); empty when the log has none.
    std::string_view ownPoints;
    // The log's duplicate mark; nothing for a log that has no such mark.
    std::optional<bool> markedDuplicate;
};

// The contest robot's view of one log and its map, fed by the contact path:
// the station, the group and the header's claims once, then every contact
// that got its record.
class ContestReport {
public:
    // map: the valid contacts are kept for the map too.
    explicit ContestReport(bool map) : map_(map) {}

    void takeStation(const Text& ownCall, const Text& ownLocator);
    void takeGroup(ScoringGroup group) noexcept { group_ = group; }
    void takeClaims(HeaderClaims claims) { view_.setClaims(std::move(claims)); }
    void takeContact(const QsoFields& contact, const ContactFacts& facts)
    {
        if (firstDate_.empty()) {
            firstDate_ = shownDate(contact.qsoDate);
        }
        const ContactScore score =
            view_.add({contact.qsoDate, contact.qsoTime, contact.contactCall, facts.locator,
                       ownLocator_, facts.ownPoints, facts.markedDuplicate});
        if (map_ && score.standing == ContactStanding::valid) {
            draw(contact, facts, score);
        }
    }

    // The station is known: there is a view to show and a map to draw.
    [[nodiscard]] bool hasStation() const noexcept { return station_; }
    // The view's lines, in code page 437.
    [[nodiscard]] std::vector<Text> lines() const { return view_.lines(); }
    // The map as an SVG document in UTF-8.
    [[nodiscard]] std::string mapSvg() const;

private:
    // A valid contact kept for the map.
    void draw(const QsoFields& contact, const ContactFacts& facts, const ContactScore& score);

    bool map_;
    bool station_ = false;
    Text ownCall_;
    Text ownLocator_;
    std::optional<LocatorCentre> ownCentre_;
    ScoringGroup group_ = ScoringGroup::fallback();
    Text firstDate_;
    ContestView view_;
    std::vector<MapContact> drawn_;
};

// The map's file beside a data file: its name with the last ending, if any,
// replaced by .svg (ZV960907.DAT, ZV960907.svg).
[[nodiscard]] Text mapFileName(const Text& dataFile);

}  // namespace meridox
