#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/logged_calls.hpp"
#include "geo/contest_points.hpp"
#include "reader/edi_claims.hpp"
#include "text/text.hpp"

namespace meridox {

// One contact as the log gives it.
struct ViewContact {
    std::string_view date;  // YYYYMMDD, shown as dd.mm.yyyy
    std::string_view time;  // HHMM, shown as hh:mm
    std::string_view call;  // after the reader's call rule
    // As written in the log: small letters are a finding, so not folded.
    std::string_view locator;
    std::string_view ownLocator;
    // The log's own points (an EDI record's field 11, a column log's km)
    // as written; empty when the log has none.
    std::string_view ownPoints;
    // The log's duplicate mark; nothing for a log that has no such mark.
    std::optional<bool> markedDuplicate;
};

// A record's YYYYMMDD as dd.mm.yyyy, as the column table writes it; any
// other text as it is.
[[nodiscard]] Text shownDate(std::string_view date);

enum class ContactStanding { valid, duplicate, withoutLocator };

// What the rule makes of one contact; km and points only when valid.
struct ContactScore {
    ContactStanding standing = ContactStanding::withoutLocator;
    double km = 0;
    long points = 0;
};

struct RuleOdx {
    Text call;
    Text locator;
    double km = 0;
    long points = 0;
};

// The contest robot's view of one log, fed one contact at a time: points by
// the rule, duplicates, the best DX, and where the log's own claims differ.
//
// A call (in capitals, without blanks, "/P" another call) logged before is a
// duplicate and scores 0, whatever its locator; a contact without a locator
// the rule takes scores 0 too. A contact's own points are compared when
// neither the rule nor the log calls it a duplicate (a duplicate's points
// mean nothing; a disagreement is told once, by the duplicate line).
// Memory grows with the distinct calls and with the contacts whose points
// differ, as their texts are kept until the end.
class ContestView {
public:
    // What the locator tells of points that differ.
    enum class Cause : std::uint8_t { none, smallLetters, fourCharacters, turned };

    ContactScore add(const ViewContact& contact);
    void setClaims(HeaderClaims claims) { claims_ = std::move(claims); }

    // The view in code page 437: the score, the best DX, the header claims
    // that differ, then the contacts' findings in log order.
    [[nodiscard]] std::vector<Text> lines() const;

    [[nodiscard]] long validContacts() const noexcept { return valid_; }
    [[nodiscard]] long points() const noexcept { return points_; }
    [[nodiscard]] long duplicates() const noexcept { return duplicates_; }
    [[nodiscard]] long withoutLocator() const noexcept { return withoutLocator_; }
    [[nodiscard]] const std::optional<RuleOdx>& odx() const noexcept { return odx_; }

private:
    // A finding kept as its contact's few texts, its line made at the end.
    enum class FindingKind : std::uint8_t { notMarked, markedOnly, points };
    struct Finding {
        FindingKind kind;
        Cause cause = Cause::none;
        std::uint8_t turnedAt = 0;  // the pair's first character
        std::size_t at = 0;         // where its texts begin in texts_
        // Date, time, call, own points and locator, one after the other.
        std::array<std::uint32_t, 5> sizes{};
        long rulePoints = 0;
        long turnedPoints = 0;
    };
    void keepFinding(const ViewContact& contact, FindingKind kind);
    // Points that differ by more than 1: the contact's finding.
    void keepDiffering(const ViewContact& contact, double claimed, long rulePoints);
    void claimLines(std::vector<Text>& lines) const;
    [[nodiscard]] Text findingLine(const Finding& finding) const;

    long valid_ = 0;
    long points_ = 0;
    long duplicates_ = 0;
    long withoutLocator_ = 0;
    long compared_ = 0;
    long differing_ = 0;
    std::optional<RuleOdx> odx_;
    LoggedCalls calls_;
    std::vector<Finding> findings_;
    std::string texts_;
    std::optional<HeaderClaims> claims_;
    RuleDistances distances_;
    Text badOwnLocator_;
};

}  // namespace meridox
