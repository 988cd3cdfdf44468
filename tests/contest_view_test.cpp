#include "convert/contest_view.hpp"
#include "convert/contest_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace meridox {
namespace {

struct Logged {
    const char* time;
    const char* call;
    const char* locator;
    const char* ownPoints;
    std::optional<bool> markedDuplicate;
};

ContestView viewOf(const std::vector<Logged>& log, const char* ownLocator = "JN58TD",
                   const char* date = "19960907")
{
    ContestView view;
    for (const Logged& contact : log) {
        (void)view.add({date, contact.time, contact.call, contact.locator, ownLocator,
                        contact.ownPoints, contact.markedDuplicate});
    }
    return view;
}

// The shipped column log: its km column as the own points.
TEST(ContestView, ColumnLogShowsScoreOdxAndTheContactsThatDiffer)
{
    const ContestView view = viewOf({
        {"1403", "QQ1ABC", "JO40XP", "325", {}},
        {"1407", "QQ2CBA/P", "JO54VC", "663", {}},
        {"1412", "QQ9XY", "JN68TD", "149", {}},
        {"1420", "QQ5DEF", "JN48TD", "150", {}},  // within 1 of 149
        {"1431", "QQ3MM/M", "JN58WD", "19", {}},
        {"1438", "QQ4KL", "JN59TD", "112", {}},
        {"1502", "QQ6GH", "IN98FD", "975", {}},
        {"1515", "QQ7RST", "JO59SO", "1274", {}},
        {"1522", "QQ8ZZ", "JN57TD", "112", {}},
        {"1540", "QQ1QRP", "JN58QD", "19", {}},
        {"1547", "QQ2LONG", "JO40XP", "325.5", {}},
        {"1558", "QQ3NOQRB", "JO54VC", "", {}},
        {"0004", "QQ4SMALL", "jn68td", "149", {}},
        {"0015", "QQ5LAST", "JN58TE", "5", {}},
    });
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 13 QSO, 4750 Punkte, 0 doppelt, 1 ohne Locator",
        "ODX: QQ7RST JO59SO 1274 km",
        "07.09.1996 14:03 QQ1ABC: im Log 325, Regel 304",
        "07.09.1996 15:47 QQ2LONG: im Log 325.5, Regel 304",
        "07.09.1996 00:04 QQ4SMALL: im Log 149, Regel 0, Locator in Kleinbuchstaben",
    };
    EXPECT_EQ(view.lines(), expected);
    EXPECT_EQ(view.odx()->points, 1275);
}

TEST(ContestView, EdiLogShowsDuplicatesCausesAndHeaderClaims)
{
    ContestView view = viewOf({
        {"1403", "QQ1ABC", "JO40XP", "304", false},
        {"1405", "QQ1ABC", "JO40XP", "304", true},     // a duplicate, marked
        {"1407", "QQ1ABC/P", "JO40XP", "304", false},  // another call
        {"1410", "QQ2CBA", "JN68", "149", false},
        {"1412", "QQ3MM", "JO04XP", "304", false},  // JO40XP typed with its digits turned
        {"1415", "QQ4KL", "JN59TD", "112", true},   // marked, but the first
        {"1418", "QQ2CBA", "JN68", "149", false},   // a duplicate, not marked
        {"1420", "QQ5DEF", "", "0", false},
    });
    HeaderClaims claims;
    claims.qsos = "5;1";  // holds
    claims.points = "1500";
    claims.odx = "QQ1ABC;JO40XP;303";
    view.setClaims(claims);
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 5 QSO, 1815 Punkte, 2 doppelt, 1 ohne Locator",
        "ODX: QQ3MM JO04XP 984 km",
        "CQSOP im Kopf 1500, nach IARU-Regel 1815",
        "CODXC im Kopf QQ1ABC;JO40XP;303, nach IARU-Regel QQ3MM;JO04XP;984",
        "07.09.1996 14:10 QQ2CBA: im Log 149, Regel 110, Locator vierstellig",
        "07.09.1996 14:12 QQ3MM: im Log 304, Regel 985, vertauscht? JO40XP: 304",
        "07.09.1996 14:15 QQ4KL: D im Log, nach Regel nicht doppelt",
        "07.09.1996 14:18 QQ2CBA: doppelt nach Regel, ohne D im Log",
    };
    EXPECT_EQ(view.lines(), expected);
}

TEST(ContestView, HeaderClaimsThatHoldOrAreLeftEmpty)
{
    ContestView view = viewOf({{"1403", "QQ1ABC", "JO40XP", "", {}}});
    HeaderClaims claims;
    claims.qsos = " 1 ; 1";
    claims.points = "304";
    claims.odx = "qq1abc;jo40xp;303";  // in any case, the km within 1
    view.setClaims(claims);
    EXPECT_EQ(view.lines().size(), 2U);
    claims.points = "304,0";  // a decimal comma
    view.setClaims(claims);
    EXPECT_EQ(view.lines().size(), 2U);

    claims.qsos = "";
    claims.points = "x";
    claims.odx = "";
    view.setClaims(claims);
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 1 QSO, 304 Punkte, 0 doppelt, 0 ohne Locator",
        "ODX: QQ1ABC JO40XP 303 km",
        "CQSOs im Kopf leer, nach IARU-Regel 1",
        "CQSOP im Kopf x, nach IARU-Regel 304",
        "CODXC im Kopf leer, nach IARU-Regel QQ1ABC;JO40XP;303",
    };
    EXPECT_EQ(view.lines(), expected);
}

// A 50 MHz log scoring 1 a contact: one line in place of the contact lines.
TEST(ContestView, LogNotScoredByDistanceGetsOneLine)
{
    const ContestView view = viewOf({
        {"1403", "QQ1ABC", "JN58TE", "1", {}},  // 5 points: differs
        {"1405", "QQ2CBA", "JN59TD", "1", {}},
        {"1407", "QQ3MM", "JN58TD", "1", {}},  // the own locator: holds
        {"1409", "QQ3MM", "JN58TD", "1", {}},
    });
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 3 QSO, 118 Punkte, 1 doppelt, 0 ohne Locator",
        "ODX: QQ2CBA JN59TD 111 km",
        "Log wertet nicht nach Entfernung: 2 von 3 QSO weichen um mehr als 1 ab",
    };
    EXPECT_EQ(view.lines(), expected);
}

TEST(ContestView, OnePointInTheSingular)
{
    const ContestView view = viewOf({{"1403", "QQ1ABC", "JN58TD", "1", {}}});
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 1 QSO, 1 Punkt, 0 doppelt, 0 ohne Locator",
        "ODX: QQ1ABC JN58TD 0 km",
    };
    EXPECT_EQ(view.lines(), expected);
}

TEST(ContestView, OwnLocatorTheRuleDoesNotTakeScoresNothing)
{
    const ContestView view = viewOf({{"1403", "QQ1ABC", "JO40XP", "304", {}}}, "jn58td");
    const std::vector<Text> expected = {
        "Wertung nach IARU-Regel: 0 QSO, 0 Punkte, 0 doppelt, 1 ohne Locator",
        "Eigener Locator jn58td nicht nach IARU-Regel, QSO ohne Locator gez\204hlt",
    };
    EXPECT_EQ(view.lines(), expected);
}

TEST(ContestView, ScoreOfEachContactForTheMap)
{
    ContestView view;
    const ContactScore first = view.add({"", "", "QQ1ABC", "JO40XP", "JN58TD", "", {}});
    EXPECT_EQ(first.standing, ContactStanding::valid);
    EXPECT_NEAR(first.km, 303.02, 0.005);
    EXPECT_EQ(first.points, 304);
    EXPECT_EQ(view.add({"", "", "QQ1ABC", "JO54VC", "JN58TD", "", {}}).standing,
              ContactStanding::duplicate);
    EXPECT_EQ(view.add({"", "", "QQ2CBA", "JO54V", "JN58TD", "", {}}).standing,
              ContactStanding::withoutLocator);
}

// One call in any case and with blanks; a suffix makes another.
TEST(ContestView, DuplicateCallsInAnyCaseAndWithBlanksNotAnotherSuffix)
{
    ContestView view;
    const auto standing = [&view](const std::string& call) {
        return view.add({"", "", call, "JO40XP", "JN58TD", "", {}}).standing;
    };
    EXPECT_EQ(standing("QQ1ABC"), ContactStanding::valid);
    EXPECT_EQ(standing("qq1abc"), ContactStanding::duplicate);
    EXPECT_EQ(standing("QQ1 ABC"), ContactStanding::duplicate);
    EXPECT_EQ(standing("QQ1ABC/P"), ContactStanding::valid);
    EXPECT_EQ(standing("QQ1ABC/P/MM/ABCDEFGH"), ContactStanding::valid);
    EXPECT_EQ(standing("qq1abc/p/mm/abcdefgh"), ContactStanding::duplicate);
    for (int k = 0; k < 5000; ++k) {
        EXPECT_EQ(standing("QQ" + std::to_string(k)), ContactStanding::valid);
    }
    for (int k = 0; k < 5000; ++k) {
        EXPECT_EQ(standing("qq" + std::to_string(k)), ContactStanding::duplicate);
    }
    EXPECT_EQ(view.validContacts(), 5003);
    EXPECT_EQ(view.duplicates(), 5003);
}

TEST(ContestReport, TheMapTakesTheDataFilesNameWithItsLastEndingReplaced)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ZV960907.DAT", "ZV960907.svg"},
        {"logs/ZV960907.dat", "logs/ZV960907.svg"},
        {"a.b/ZV", "a.b/ZV.svg"},
        {"x.tar.dat", "x.tar.svg"},
        {".dat", ".dat.svg"},
    };
    for (const auto& [dataFile, map] : cases) {
        EXPECT_EQ(mapFileName(dataFile), map) << dataFile;
    }
}

TEST(HeaderClaims, FirstOfEachKeyInAnyCase)
{
    HeaderClaims claims;
    for (const char* line : {"CQSOs=12;1", "cqsop = 3456 ", "CODXC=", "CQSOS=99;1", "PCall=QQ1ABC",
                             "CToSc=3456", "CODXC=QQ1ABC;JO40XP;303"}) {
        takeClaimLine(line, claims);
    }
    EXPECT_EQ(claims.qsos, "12;1");
    EXPECT_EQ(claims.points, "3456");
    EXPECT_EQ(claims.odx, "");
}

}  // namespace
}  // namespace meridox
