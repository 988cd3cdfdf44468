// The bearing rule as the README and the man pages state it, checked through
// the real program: each row is a contact of a small log, and the bearing in
// its record is compared with the true initial great-circle course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

using testing::readFile;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeFile;

enum class Rule {
    trueCourse,    // the course measured from north, rounded
    mirrored,      // 180 minus the course, about the east-west line
    dueEastWest,   // the sine of the course comes to 1: 0 or 180
    across20East,  // the course minus 360
    nearAntipode,  // 0 km exactly when within about 1.5 km of the antipode
    ownLocator,    // 0 km and 180
};

struct Contact {
    const char* own;
    const char* other;
    int km;
    int bearing;
    Rule rule;
};

const Contact contacts[] = {
    {"JN58TD", "JO40XP", 303, 337, Rule::trueCourse},
    {"JN58TD", "JO54VC", 663, 1, Rule::trueCourse},
    {"JN58TD", "JN57TD", 112, 180, Rule::trueCourse},
    {"JN58TD", "KN05PS", 779, 106, Rule::trueCourse},
    // On the own row and to the east: counted as north, the course starts northward.
    {"JN58TD", "JN68TD", 149, 89, Rule::trueCourse},
    // Half a degree west of north rounds to 360.
    {"JN58TD", "JO59SO", 1274, 360, Rule::trueCourse},
    // On the own row and to the west: counted as south, the course starts northward.
    {"JN58TD", "IN98FD", 976, 265, Rule::mirrored},
    {"JN58TD", "JN48TD", 149, 269, Rule::mirrored},
    {"JN58TD", "JN98TC", 594, 93, Rule::mirrored},
    {"JN58TD", "IN98FC", 976, 265, Rule::mirrored},
    {"JN58TD", "JN68LD", 99, 0, Rule::dueEastWest},
    {"JN58TD", "JN58DD", 99, 180, Rule::dueEastWest},
    {"JN58TD", "JN58WD", 19, 0, Rule::dueEastWest},
    {"JN58TD", "JN88BB", 335, 180, Rule::dueEastWest},
    {"JN58TD", "JN38NB", 335, 180, Rule::dueEastWest},
    {"IN52PE", "IN42VE", 124, 180, Rule::dueEastWest},
    {"JN58TD", "JN58TD", 0, 180, Rule::ownLocator},
    {"JN58TD", "AE51TU", 0, 180, Rule::nearAntipode},
    {"JN58TD", "AE51TV", 20002, 180, Rule::nearAntipode},
    // South of the equator the course along the own row bends the other way.
    {"QF56OD", "QF96OE", 739, 88, Rule::mirrored},
    {"QF56OD", "QF16OE", 739, 272, Rule::mirrored},
    {"QF56OD", "QF96OD", 739, 88, Rule::mirrored},
    {"QF56OD", "QF36OD", 370, 269, Rule::trueCourse},
    {"QF56OD", "QF76BE", 270, 0, Rule::dueEastWest},
    {"QF56OD", "QF46DE", 270, 0, Rule::dueEastWest},
    {"KN05PS", "JN77WV", 475, -58, Rule::across20East},
    {"KN05PS", "JN75WV", 420, -86, Rule::across20East},
    {"KN05PS", "JN58TD", 779, -67, Rule::across20East},
    {"KN05PS", "JN73WV", 475, 246, Rule::trueCourse},
    // Near the pole neighbouring sub-squares lie metres apart.
    {"AA00AA", "KR99AX", 0, 0, Rule::nearAntipode},
    {"AA00AA", "LR09AX", 20004, 317, Rule::nearAntipode},
};

constexpr double earthRadiusKm = 6368;
constexpr double degree = std::numbers::pi / 180;
// How far the rounded bearing of the program may lie from the rule's value.
constexpr double tolerance = 0.6;

struct Place {
    double longitude;  // degrees east, -180 to 180
    double latitude;
};

Place centreOf(const std::string& locator)
{
    const auto at = [&](std::size_t i, char base) { return locator[i] - base; };
    return {at(0, 'A') * 20.0 - 180 + at(2, '0') * 2.0 + at(4, 'A') * 5.0 / 60 + 2.5 / 60,
            at(1, 'A') * 10.0 - 90 + at(3, '0') * 1.0 + at(5, 'A') * 2.5 / 60 + 1.25 / 60};
}

// Initial great-circle course from a to b, 0 to 360 degrees.
double courseFrom(Place a, Place b)
{
    const double gap = (b.longitude - a.longitude) * degree;
    const double y = std::sin(gap) * std::cos(b.latitude * degree);
    const double x = std::cos(a.latitude * degree) * std::sin(b.latitude * degree) -
                     std::sin(a.latitude * degree) * std::cos(b.latitude * degree) * std::cos(gap);
    const double course = std::atan2(y, x) / degree;
    return course < 0 ? course + 360 : course;
}

double kmBetween(Place a, Place b)
{
    const double halfLat = std::sin((b.latitude - a.latitude) * degree / 2);
    const double halfLon = std::sin((b.longitude - a.longitude) * degree / 2);
    const double h = halfLat * halfLat + std::cos(a.latitude * degree) *
                                             std::cos(b.latitude * degree) * halfLon * halfLon;
    return 2 * earthRadiusKm * std::asin(std::sqrt(h));
}

struct Record {
    std::string locator;
    int km;
    int bearing;
};

// Converts one log with the given own locator and one contact line per
// other locator, and returns the records in their order.
std::vector<Record> convert(const std::string& own, const std::vector<std::string>& others)
{
    std::string log = "Rufzeichen: QQ0QQQ/P       Locator: " + own + "   Wertungsgruppe: 1\r\n";
    for (const auto& other : others) {
        log += "07.09.1996   14:03   QQ1ABC         59001     59003     " + other + "      325\r\n";
    }
    const TempDirectory dir;
    writeFile(dir.file("a.log"), log);
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    std::vector<Record> records;
    std::istringstream lines(readFile(dir.file("b.dat")));
    std::string line;
    for (int header = 0; header < 2; ++header) {
        std::getline(lines, line);
    }
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        std::string field;
        while (std::getline(row, field, ';')) {
            fields.push_back(field);
        }
        if (fields.size() < 11) {
            ADD_FAILURE() << "not a record: " << line;
            continue;
        }
        records.push_back({fields[8], std::stoi(fields[9]), std::stoi(fields[10])});
    }
    return records;
}

void checkRule(const Contact& contact, const Record& record)
{
    const Place own = centreOf(contact.own);
    const Place other = centreOf(contact.other);
    const double course = courseFrom(own, other);
    const bool onOwnRow = other.latitude == own.latitude;
    // On the own row the contact counts as north to the east, as south to the west.
    const bool countedNorth = onOwnRow ? course < 180 : other.latitude > own.latitude;
    const bool startsNorthward = course < 90 || course > 270;
    SCOPED_TRACE(::testing::Message() << "true course " << course);
    switch (contact.rule) {
        case Rule::trueCourse:
            EXPECT_EQ(countedNorth, startsNorthward);
            EXPECT_NEAR(record.bearing, course, tolerance);
            break;
        case Rule::mirrored: {
            EXPECT_NE(countedNorth, startsNorthward);
            const double mirror = 180 - course;
            EXPECT_NEAR(record.bearing, mirror < 0 ? mirror + 360 : mirror, tolerance);
            break;
        }
        case Rule::dueEastWest:
            EXPECT_LT(std::min(std::abs(course - 90), std::abs(course - 270)), tolerance);
            EXPECT_EQ(record.bearing, countedNorth ? 0 : 180);
            break;
        case Rule::across20East:
            EXPECT_GT(own.longitude, 20);
            EXPECT_LT(other.longitude, 20);
            EXPECT_TRUE(countedNorth);
            EXPECT_NEAR(record.bearing, course - 360, tolerance);
            break;
        case Rule::nearAntipode: {
            const Place antipode{own.longitude > 0 ? own.longitude - 180 : own.longitude + 180,
                                 -own.latitude};
            EXPECT_EQ(record.km == 0, kmBetween(antipode, other) < 1.55)
                << kmBetween(antipode, other) << " km from the antipode";
            break;
        }
        case Rule::ownLocator:
            EXPECT_EQ(record.km, 0);
            EXPECT_EQ(record.bearing, 180);
            break;
    }
}

TEST(BearingRule, EachSentenceHoldsForItsContacts)
{
    std::map<std::string, std::vector<const Contact*>> byOwn;
    for (const auto& contact : contacts) {
        byOwn[contact.own].push_back(&contact);
    }
    for (const auto& [own, group] : byOwn) {
        std::vector<std::string> others;
        for (const auto* contact : group) {
            others.emplace_back(contact->other);
        }
        const auto records = convert(own, others);
        ASSERT_EQ(records.size(), group.size()) << own;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Contact& contact = *group[i];
            SCOPED_TRACE(own + " to " + contact.other);
            EXPECT_EQ(records[i].locator, contact.other);
            EXPECT_EQ(records[i].km, contact.km);
            EXPECT_EQ(records[i].bearing, contact.bearing);
            checkRule(contact, records[i]);
        }
    }
}

}  // namespace
}  // namespace meridox
