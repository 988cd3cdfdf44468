#include "writer/contest_map.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "geo/contest_points.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr double centreX = 400;
constexpr double centreY = 430;
constexpr double outerRadius = 330;
constexpr int mostRings = 6;
constexpr double labelWidth = 8.5;  // pixels a character of the ODX label takes at most

// Code page 437 text as UTF-8 with the five XML characters escaped.
std::string xmlText(std::string_view text)
{
    std::string escaped;
    for (const char c : cp437ToUtf8(Text(text))) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// One decimal, whatever the locale.
std::string number(double value)
{
    char digits[32];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    return std::string(digits, result.ptr);
}

std::string wholeKm(double km)
{
    return std::to_string(static_cast<long>(std::floor(km)));
}

// The smallest step of 1, 2, 2.5 or 5 times a power of ten with which at
// most mostRings rings reach farthest km.
double ringStep(double farthestKm)
{
    for (double power = 1;; power *= 10) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * power;
            if (farthestKm <= step * mostRings) {
                return step;
            }
        }
    }
}

struct Point {
    double x;
    double y;
};

Point placeOf(double km, double bearingDeg, double kmPerPixel)
{
    const double radius = km / kmPerPixel;
    const double angle = bearingDeg * std::numbers::pi / 180;
    return {centreX + radius * std::sin(angle), centreY - radius * std::cos(angle)};
}

std::string textElement(Point at, std::string_view anchor, std::string_view cssClass,
                        std::string_view utf8)
{
    return "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" text-anchor=\"" +
           std::string(anchor) + "\" class=\"" + std::string(cssClass) + "\">" + std::string(utf8) +
           "</text>\n";
}

}  // namespace

std::string contestMapSvg(const MapStation& station, const std::vector<MapContact>& contacts,
                          const std::optional<MapContact>& odx)
{
    double farthest = odx ? odx->km : 0;
    long points = 0;
    for (const MapContact& contact : contacts) {
        farthest = std::max(farthest, contact.km);
        points += rulePoints(contact.km);
    }
    const double step = ringStep(std::max(farthest, 1.0));
    const int rings = std::max(1, static_cast<int>(std::ceil(farthest / step)));
    const double kmPerPixel = step * rings / outerRadius;

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" height=\"800\" "
        "viewBox=\"0 0 800 800\">\n"
        "<style>text{font-family:sans-serif;fill:#222}.head{font-size:20px;font-weight:bold}"
        ".sub{font-size:15px}.ring{font-size:11px;fill:#666}.dir{font-size:15px;"
        "font-weight:bold}.odx{font-size:13px;font-weight:bold;fill:#b00}</style>\n"
        "<rect width=\"800\" height=\"800\" fill=\"#fff\"/>\n";

    const std::string heading = xmlText(station.call) + " \xc2\xb7 " + xmlText(station.locator) +
                                " \xc2\xb7 Gruppe " + xmlText(std::string_view(&station.group, 1)) +
                                " \xc2\xb7 " + xmlText(station.firstDate);
    svg += textElement({centreX, 32}, "middle", "head", heading);
    svg += textElement({centreX, 56}, "middle", "sub",
                       std::to_string(contacts.size()) + " QSO, " + std::to_string(points) +
                           (points == 1 ? " Punkt" : " Punkte") + " nach IARU-Regel");

    svg += "<g fill=\"none\" stroke=\"#bbb\" stroke-width=\"1\">\n";
    for (int bearing = 0; bearing < 360; bearing += 30) {
        const Point end = placeOf(step * rings, bearing, kmPerPixel);
        svg += "<line x1=\"" + number(centreX) + "\" y1=\"" + number(centreY) + "\" x2=\"" +
               number(end.x) + "\" y2=\"" + number(end.y) + "\"/>\n";
    }
    for (int ring = 1; ring <= rings; ++ring) {
        svg += "<circle cx=\"" + number(centreX) + "\" cy=\"" + number(centreY) + "\" r=\"" +
               number(step * ring / kmPerPixel) + "\"/>\n";
    }
    svg += "</g>\n";
    for (int ring = 1; ring <= rings; ++ring) {
        const Point at = placeOf(step * ring, 45, kmPerPixel);
        svg += textElement({at.x + 3, at.y - 3}, "start", "ring", wholeKm(step * ring) + " km");
    }
    const char* const directions[] = {"N", "O", "S", "W"};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Point at = placeOf(step * rings + 14 * kmPerPixel, 90.0 * quarter, kmPerPixel);
        svg += textElement({at.x, at.y + 5}, "middle", "dir", directions[quarter]);
    }

    svg += "<circle cx=\"" + number(centreX) + "\" cy=\"" + number(centreY) +
           "\" r=\"5\" fill=\"#222\"><title>" + xmlText(station.call) + " " +
           xmlText(station.locator) + "</title></circle>\n";
    svg += "<g fill=\"#1565c0\">\n";
    for (const MapContact& contact : contacts) {
        const Point at = placeOf(contact.km, contact.bearingDeg, kmPerPixel);
        svg += "<circle class=\"qso\" cx=\"" + number(at.x) + "\" cy=\"" + number(at.y) +
               "\" r=\"4\"><title>" + xmlText(contact.call) + " " + xmlText(contact.locator) + " " +
               wholeKm(contact.km) + " km</title></circle>\n";
    }
    svg += "</g>\n";
    if (odx) {
        const Point at = placeOf(odx->km, odx->bearingDeg, kmPerPixel);
        svg += "<circle cx=\"" + number(at.x) + "\" cy=\"" + number(at.y) +
               "\" r=\"8\" fill=\"none\" stroke=\"#b00\" stroke-width=\"2\"/>\n";
        const std::string label = "ODX " + xmlText(odx->call) + " " + wholeKm(odx->km) + " km";
        // Away from the centre, unless the label would run off the picture.
        const double width = labelWidth * static_cast<double>(odx->call.size() + 12);
        bool right = at.x >= centreX;
        if (right ? at.x + 11 + width > 795 : at.x - 11 - width < 5) {
            right = !right;
        }
        svg += textElement({right ? at.x + 11 : at.x - 11, at.y + 4}, right ? "start" : "end",
                           "odx", label);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace meridox
