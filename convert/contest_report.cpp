#include "convert/contest_report.hpp"

#include "geo/contest_points.hpp"

namespace meridox {

void ContestReport::takeStation(const Text& ownCall, const Text& ownLocator)
{
    station_ = true;
    ownCall_ = ownCall;
    ownLocator_ = ownLocator;
    ownCentre_ = locatorCentre(ownLocator);
}

void ContestReport::draw(const QsoFields& contact, const ContactFacts& facts,
                         const ContactScore& score)
{
    const double bearing = trueBearingDeg(*ownCentre_, *locatorCentre(facts.locator));
    drawn_.push_back({contact.contactCall.text(), Text(facts.locator), score.km, bearing});
}

Text mapFileName(const Text& dataFile)
{
    const std::size_t base = dataFile.rfind('/') + 1;  // 0 without a directory
    const std::size_t dot = dataFile.rfind('.');
    const bool ending = dot != Text::npos && dot > base;
    return (ending ? dataFile.substr(0, dot) : dataFile) + ".svg";
}

std::string ContestReport::mapSvg() const
{
    // The first contact with the most points, as the view names it.
    std::optional<MapContact> odx;
    for (const MapContact& contact : drawn_) {
        if (!odx || rulePoints(contact.km) > rulePoints(odx->km)) {
            odx = contact;
        }
    }
    const char group = group_.letter();
    return contestMapSvg({ownCall_, ownLocator_, group, firstDate_}, drawn_, odx);
}

}  // namespace meridox
