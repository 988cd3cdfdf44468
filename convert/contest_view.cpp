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
    return upperCase(removeBlanks(Text(call)));
}

// One that is not a whole number, with its comma read as a point.
std::optional<double> loggedFraction(std::string_view text);

// A number as logs write it: digits, perhaps a decimal point or comma and
// more digits.
inline std::optional<double> loggedNumber(std::string_view text)
{
    text = withoutBlankSpace(text);
    if (text.empty() || text.size() > 15 || !isDigit(text.front())) {
        return std::nullopt;
    }
    // Fifteen digits at most: a whole number never overflows.
    long whole = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && isDigit(text[digits]); ++digits) {
        whole = whole * 10 + (text[digits] - '0');
    }
    if (digits == text.size()) {
        return static_cast<double>(whole);
    }
    return loggedFraction(text);
}

std::optional<double> loggedFraction(std::string_view text)
{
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

// The head of a contact's line: the date as shownDate gives it, the time
// as hh:mm, the call.
void appendContactHead(Text& line, std::string_view date, std::string_view time,
                       std::string_view call)
{
    if (date.size() == 8) {
        line.append(date.substr(6, 2)).append(1, '.').append(date.substr(4, 2)).append(1, '.');
        line.append(date.substr(0, 4));
    } else {
        line.append(date);
    }
    line.append(1, ' ');
    if (time.size() == 4) {
        line.append(time.substr(0, 2)).append(1, ':').append(time.substr(2));
    } else {
        line.append(time);
    }
    line.append(1, ' ').append(call).append(": ");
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

struct LikelyCause {
    ContestView::Cause cause = ContestView::Cause::none;
    std::uint8_t turnedAt = 0;
    long turnedPoints = 0;
};

// Why a contact's own points differ, when the locator tells: small letters
// the rule does not take, a square where the logger may have scored 0 or a
// corner, or two characters of a pair typed the wrong way round, where the
// points would match the locator with the pair turned back.
LikelyCause likelyCause(std::string_view locator, RuleDistances& distances, double claimed)
{
    using Cause = ContestView::Cause;
    if (holdsSmallLetter(locator) && locatorCentre(upperCase(Text(locator)))) {
        return {Cause::smallLetters};
    }
    if (locator.size() == 4 && locatorCentre(locator)) {
        return {Cause::fourCharacters};
    }
    // Only a locator of four or six characters may have a km.
    if (locator.size() != 4 && locator.size() != 6) {
        return {};
    }
    for (std::size_t k = 0; k + 1 < locator.size(); k += 2) {
        if (locator[k] == locator[k + 1]) {
            continue;  // the same turned
        }
        std::array<char, 6> turned{};
        std::copy(locator.begin(), locator.end(), turned.begin());
        std::swap(turned[k], turned[k + 1]);
        const auto km = distances.km(std::string_view(turned.data(), locator.size()));
        if (!km) {
            continue;
        }
        const long points = rulePoints(*km);
        if (std::fabs(claimed - static_cast<double>(points)) <= 1) {
            return {Cause::turned, static_cast<std::uint8_t>(k), points};
        }
    }
    return {};
}

Text turnedLocator(std::string_view locator, std::size_t at)
{
    Text turned(locator);
    std::swap(turned[at], turned[at + 1]);
    return turned;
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
        keepFinding(contact, repeated ? FindingKind::notMarked : FindingKind::markedOnly);
    }
    // With an own locator the rule does not take, that locator is the one finding.
    if (!repeated && !marked && own) {
        if (const auto claimed = loggedNumber(contact.ownPoints)) {
            ++compared_;
            if (std::fabs(*claimed - static_cast<double>(score.points)) > 1) {
                keepDiffering(contact, *claimed, score.points);
            }
        }
    }
    return score;
}

void ContestView::keepFinding(const ViewContact& contact, FindingKind kind)
{
    Finding& finding = findings_.emplace_back(Finding{kind});
    finding.at = texts_.size();
    const bool points = kind == FindingKind::points;
    const std::string_view texts[] = {contact.date, contact.time, contact.call,
                                      points ? withoutBlankSpace(contact.ownPoints) : "",
                                      points ? contact.locator : ""};
    for (std::size_t k = 0; k < finding.sizes.size(); ++k) {
        texts_.append(texts[k]);
        finding.sizes[k] = static_cast<std::uint32_t>(texts[k].size());
    }
}

void ContestView::keepDiffering(const ViewContact& contact, double claimed, long rulePoints)
{
    ++differing_;
    const LikelyCause cause = likelyCause(contact.locator, distances_, claimed);
    keepFinding(contact, FindingKind::points);
    Finding& finding = findings_.back();
    finding.rulePoints = rulePoints;
    finding.cause = cause.cause;
    finding.turnedAt = cause.turnedAt;
    finding.turnedPoints = cause.turnedPoints;
}

Text ContestView::findingLine(const Finding& finding) const
{
    std::array<std::string_view, 5> text;
    std::size_t at = finding.at;
    for (std::size_t k = 0; k < text.size(); ++k) {
        text[k] = std::string_view(texts_).substr(at, finding.sizes[k]);
        at += finding.sizes[k];
    }
    Text line;
    line.reserve(80);
    appendContactHead(line, text[0], text[1], text[2]);
    switch (finding.kind) {
        case FindingKind::notMarked: return line.append("doppelt nach Regel, ohne D im Log");
        case FindingKind::markedOnly: return line.append("D im Log, nach Regel nicht doppelt");
        case FindingKind::points: break;
    }
    line.append("im Log ").append(text[3]).append(", Regel ");
    line.append(std::to_string(finding.rulePoints));
    switch (finding.cause) {
        case Cause::none: break;
        case Cause::smallLetters: line.append(", Locator in Kleinbuchstaben"); break;
        case Cause::fourCharacters: line.append(", Locator vierstellig"); break;
        case Cause::turned:
            line.append(", vertauscht? ").append(turnedLocator(text[4], finding.turnedAt));
            line.append(": ").append(std::to_string(finding.turnedPoints));
            break;
    }
    return line;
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
    lines.reserve(8 + findings_.size());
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
        if (!(finding.kind == FindingKind::points && notByDistance)) {
            lines.push_back(findingLine(finding));
        }
    }
    return lines;
}

}  // namespace meridox
