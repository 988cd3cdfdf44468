#include "convert/contest_view.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "reader/edi_lines.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::string_view byRule = ", nach IARU-Regel ";

// A call as the duplicate rule takes it.
Text callKey(std::string_view call)
{
    Text key(call);
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    std::transform(key.begin(), key.end(), key.begin(), capitalOf);
    return key;
}

// A record's HHMM as hh:mm.
Text shownTime(std::string_view time)
{
    if (time.size() != 4) {
        return Text(time);
    }
    return Text(time.substr(0, 2)) + ":" + Text(time.substr(2));
}

// A number as logs write it: digits, perhaps a decimal point or comma and
// more digits.
std::optional<double> loggedNumber(std::string_view text)
{
    text = withoutBlankSpace(text);
    if (text.empty() || text.size() > 15 || !isDigit(text.front())) {
        return std::nullopt;
    }
    long whole = 0;
    const auto digits = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (digits.ec == std::errc{} && digits.ptr == text.data() + text.size()) {
        return static_cast<double>(whole);
    }
    std::array<char, 15> point{};
    std::replace_copy(text.begin(), text.end(), point.begin(), ',', '.');
    const char* const end = point.data() + text.size();
    double value = 0;
    const auto read = std::from_chars(point.data(), end, value, std::chars_format::fixed);
    if (read.ec != std::errc{} || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool sameCount(std::string_view text, long count)
{
    const auto value = loggedNumber(text);
    return value && *value == static_cast<double>(count);
}

Text pointsText(long points)
{
    return std::to_string(points) + (points == 1 ? " Punkt" : " Punkte");
}

Text contactHead(const ViewContact& contact)
{
    return shownDate(contact.date) + " " + shownTime(contact.time) + " " + Text(contact.call) +
           ": ";
}

// The km of the best DX as the view and the header name them: truncated.
long wholeKm(const RuleOdx& odx)
{
    return odx.points - 1;
}

Text odxClaim(const RuleOdx& odx)
{
    return odx.call + ";" + odx.locator + ";" + std::to_string(wholeKm(odx));
}

// Call and locator as the rule found them, the km within 1, as the
// contacts' points are.
bool sameOdx(std::string_view claimed, const RuleOdx& odx)
{
    const std::size_t first = claimed.find(';');
    const std::size_t second =
        first == std::string_view::npos ? first : claimed.find(';', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const auto km = loggedNumber(claimed.substr(second + 1));
    return callKey(claimed.substr(0, first)) == callKey(odx.call) &&
           upperCase(Text(withoutBlankSpace(claimed.substr(first + 1, second - first - 1)))) ==
               odx.locator &&
           km && std::fabs(*km - static_cast<double>(wholeKm(odx))) <= 1;
}

Text shown(const Text& value)
{
    return value.empty() ? Text("leer") : value;
}

bool holdsSmallLetter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Why a contact's own points differ, when the locator tells: small letters
// the rule does not take, a square where the logger may have scored 0 or a
// corner, or two characters of a pair typed the wrong way round, where the
// points would match the locator with the pair turned back.
Text likelyCause(std::string_view locator, RuleDistances& distances, double claimed)
{
    if (holdsSmallLetter(locator) && locatorCentre(upperCase(Text(locator)))) {
        return ", Locator in Kleinbuchstaben";
    }
    if (locator.size() == 4 && locatorCentre(locator)) {
        return ", Locator vierstellig";
    }
    for (std::size_t k = 0; k + 1 < locator.size(); k += 2) {
        Text turned(locator);
        std::swap(turned[k], turned[k + 1]);
        const auto km = distances.km(turned);
        if (turned == locator || !km) {
            continue;
        }
        const long points = rulePoints(*km);
        if (std::fabs(claimed - static_cast<double>(points)) <= 1) {
            return ", vertauscht? " + turned + ": " + std::to_string(points);
        }
    }
    return {};
}

}  // namespace

Text shownDate(std::string_view date)
{
    if (date.size() != 8) {
        return Text(date);
    }
    return Text(date.substr(6, 2)) + "." + Text(date.substr(4, 2)) + "." + Text(date.substr(0, 4));
}

ContactScore ContestView::add(const ViewContact& contact)
{
    ContactScore score;
    const bool repeated = !calls_.insert(contact.call);
    const std::optional<LocatorCentre>& own = distances_.setOwn(contact.ownLocator);
    if (!own && badOwnLocator_.empty()) {
        badOwnLocator_ = shown(Text(contact.ownLocator));
    }
    const auto km = repeated ? std::nullopt : distances_.km(contact.locator);
    if (repeated) {
        score.standing = ContactStanding::duplicate;
        ++duplicates_;
    } else if (km) {
        score.standing = ContactStanding::valid;
        score.km = *km;
        score.points = rulePoints(score.km);
        ++valid_;
        points_ += score.points;
        if (!odx_ || score.points > odx_->points) {
            odx_ = RuleOdx{Text(contact.call), Text(contact.locator), score.km, score.points};
        }
    } else {
        ++withoutLocator_;
    }

    const bool marked = contact.markedDuplicate.value_or(false);
    if (contact.markedDuplicate && marked != repeated) {
        findings_.push_back(
            {false, contactHead(contact) + (repeated ? "doppelt nach Regel, ohne D im Log"
                                                     : "D im Log, nach Regel nicht doppelt")});
    }
    // With an own locator the rule does not take, that locator is the one finding.
    if (!repeated && !marked && own) {
        if (const auto claimed = loggedNumber(contact.ownPoints)) {
            comparePoints(contact, *claimed, score.points);
        }
    }
    return score;
}

void ContestView::comparePoints(const ViewContact& contact, double claimed, long rulePoints)
{
    ++compared_;
    if (std::fabs(claimed - static_cast<double>(rulePoints)) <= 1) {
        return;
    }
    ++differing_;
    findings_.push_back({true, contactHead(contact) + "im Log " +
                                   Text(withoutBlankSpace(contact.ownPoints)) + ", Regel " +
                                   std::to_string(rulePoints) +
                                   likelyCause(contact.locator, distances_, claimed)});
}

void ContestView::claimLines(std::vector<Text>& lines) const
{
    if (!claims_) {
        return;
    }
    if (claims_->qsos) {
        const Text first(withoutBlankSpace(
            std::string_view(*claims_->qsos).substr(0, claims_->qsos->find(';'))));
        if (!sameCount(first, valid_)) {
            lines.push_back("CQSOs im Kopf " + shown(first) + Text(byRule) +
                            std::to_string(valid_));
        }
    }
    if (claims_->points && !sameCount(*claims_->points, points_)) {
        lines.push_back("CQSOP im Kopf " + shown(*claims_->points) + Text(byRule) +
                        std::to_string(points_));
    }
    if (claims_->odx) {
        const Text& claimed = *claims_->odx;
        const bool same = odx_ ? sameOdx(claimed, *odx_) : claimed.empty();
        if (!same) {
            lines.push_back("CODXC im Kopf " + shown(claimed) + Text(byRule) +
                            (odx_ ? odxClaim(*odx_) : Text("keins")));
        }
    }
}

std::vector<Text> ContestView::lines() const
{
    std::vector<Text> lines;
    lines.push_back("Wertung nach IARU-Regel: " + std::to_string(valid_) + " QSO, " +
                    pointsText(points_) + ", " + std::to_string(duplicates_) + " doppelt, " +
                    std::to_string(withoutLocator_) + " ohne Locator");
    if (odx_) {
        lines.push_back("ODX: " + odx_->call + " " + odx_->locator + " " +
                        std::to_string(wholeKm(*odx_)) + " km");
    }
    claimLines(lines);
    if (!badOwnLocator_.empty()) {
        lines.push_back("Eigener Locator " + badOwnLocator_ +
                        " nicht nach IARU-Regel, QSO ohne Locator gez\204hlt");
    }
    const bool notByDistance = differing_ * 2 > compared_;
    if (notByDistance) {
        lines.push_back("Log wertet nicht nach Entfernung: " + std::to_string(differing_) +
                        " von " + std::to_string(compared_) + " QSO weichen um mehr als 1 ab");
    }
    for (const Finding& finding : findings_) {
        if (!(finding.points && notByDistance)) {
            lines.push_back(finding.line);
        }
    }
    return lines;
}

}  // namespace meridox
