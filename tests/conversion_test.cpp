#include "convert/column_log.hpp"
#include "convert/contact_path.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace meridox {
namespace {

using Kind = OutcomeLine::Kind;
using Lines = std::vector<std::pair<Kind, Text>>;

const Text header = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1";
const Text sampleLine1 = "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325";
const Text sampleRecord1 = "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;";
const Text refusal =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \x81"
    "bernommen";

Lines linesOf(const ItemOutcome& outcome)
{
    Lines lines;
    for (const OutcomeLine& line : outcome) {
        lines.emplace_back(line.kind, Text(line.text));
    }
    return lines;
}

// The lines of one item; a copy, as a test keeps them beside the next.
ItemOutcome taken(ColumnLog& conversion, const Text& item, bool spannedLines)
{
    ItemOutcome outcome;
    conversion.take(item, spannedLines, outcome);
    return outcome;
}

// A conversion that has taken the header with the given own locator.
ColumnLog afterHeader(const Text& headerItem = header)
{
    ColumnLog conversion(ScoringGroup::fallback());
    const ItemOutcome outcome = taken(conversion, headerItem, false);
    EXPECT_TRUE(outcome.headerFound);
    EXPECT_EQ(linesOf(outcome), Lines{});
    return conversion;
}

TEST(Conversion, LooksForTheHeaderFirst)
{
    ColumnLog conversion(*ScoringGroup::ofLetter('E'));
    EXPECT_TRUE(conversion.headerPhase());
    // Before the header a contact line is no contact, only an item without a label.
    const ItemOutcome early = taken(conversion, sampleLine1, false);
    EXPECT_FALSE(early.headerFound);
    EXPECT_EQ(linesOf(early), Lines{});
    EXPECT_EQ(linesOf(taken(conversion, "Seite 1", false)),
              (Lines{{Kind::message, "Fehler: Mein Rufzeichen nicht gefunden"}}));
    EXPECT_TRUE(taken(conversion, header, false).headerFound);
    EXPECT_FALSE(conversion.headerPhase());
    EXPECT_EQ(conversion.targetHeader().second.substr(0, 18), "E;QQ0QQQ/P;JN58TD;");
    // A second header line is an item like any other.
    const ItemOutcome again = taken(conversion, header, false);
    EXPECT_FALSE(again.headerFound);
    EXPECT_EQ(linesOf(again), Lines{});
}

TEST(Conversion, ContactLineGivesEchoThenRecord)
{
    ColumnLog conversion = afterHeader();
    EXPECT_EQ(linesOf(taken(conversion, sampleLine1, false)),
              (Lines{{Kind::echo, sampleLine1}, {Kind::record, sampleRecord1}}));
    const Text incomplete = "02.09.1995   14:00   QQ1ABC";
    EXPECT_EQ(linesOf(taken(conversion, incomplete, false)),
              (Lines{{Kind::echo, incomplete},
                     {Kind::message, "Fehler: kein rst+Nr. gegeben gefunden"}}));
    EXPECT_EQ(linesOf(taken(conversion, "------", false)), Lines{});
    EXPECT_EQ(linesOf(taken(conversion, sampleLine1, true)),
              (Lines{{Kind::message,
                      "Fehler: Zeilen bis zum schlie\xe1"
                      "enden \" als ein Eintrag gelesen"},
                     {Kind::echo, sampleLine1},
                     {Kind::record, sampleRecord1}}));
}

TEST(Conversion, RecordsOfParsedContactLines)
{
    const std::vector<std::pair<Text, Text>> cases = {
        {sampleLine1, sampleRecord1},
        {"02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723",
         "19950902;1401;QQ2CBA;53;2;59;2;;JO54VC;663;1;;;;"},
        {"02.09.1995   14:00   QQ1ABC         52000     55000     JO40XP      325",
         "19950902;1400;QQ1ABC;52;0;55;0;;JO40XP;303;337;;;;"},
        {"02.09.1995    4:00   QQ1ABC         52001     55001     JO40XP      325",
         "19950902; 400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;"},
        {"02.09.95     14:00   QQ1ABC         52001     55001     JO40XP      325",
         "95  0902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;"},
        {"02.09.1995   14:00   QQ1ABC         5991234   5790012   JO40XP      325",
         "19950902;1400;QQ1ABC;599;1234;579;12;;JO40XP;303;337;;;;"},
    };
    ColumnLog conversion = afterHeader();
    for (const auto& [line, record] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(linesOf(taken(conversion, line, false)),
                  (Lines{{Kind::echo, line}, {Kind::record, record}}));
    }
}

// Echo and record of a line of printable ASCII without ";" need no glyphs;
// any other byte anywhere in the line, read or not, leaves both to the screen.
TEST(Conversion, TellsTheScreenWhichLinesAreAsciiOnly)
{
    const struct {
        Text line;
        bool plain;
    } cases[] = {
        {sampleLine1, true},
        {sampleLine1 + " \x81", false},
        {sampleLine1 + " \t", false},
        {sampleLine1 + " ;", false},
    };
    ColumnLog conversion = afterHeader();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const ItemOutcome outcome = taken(conversion, c.line, false);
        EXPECT_EQ(linesOf(outcome), (Lines{{Kind::echo, c.line}, {Kind::record, sampleRecord1}}));
        for (const OutcomeLine& line : outcome) {
            EXPECT_EQ(line.asciiOnly, c.plain);
        }
    }
}

TEST(Conversion, ContactLinesCarryingABreakingFieldGiveNoRecord)
{
    const std::vector<Text> lines = {
        "02.09.1995   14:00   QQ1;ABC        52001     55001     JO40XP      325",
        "02.09.1995   14:00   QQ1\r\nABC       52001     55001     JO40XP      325",
    };
    ColumnLog conversion = afterHeader();
    for (const Text& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(linesOf(taken(conversion, line, false)),
                  (Lines{{Kind::echo, line}, {Kind::message, refusal}}));
    }
}

// A control byte anywhere in a field, in the serials too, where the number
// would otherwise hide it.
TEST(Conversion, ContactLinesWithAControlByteGiveNoRecord)
{
    const Text controlRefusal =
        "Fehler: Feld mit Steuerzeichen, QSO nicht \x81"
        "bernommen";
    const std::vector<Text> lines = {
        "02.09.1995   14:00   QQ1\x01"
        "ABC        52001     55001     JO40XP      325",
        "02.09.1995   14:00   QQ1ABC         52\x01"
        "01     55001     JO40XP      325",
        "02.09.1995   14:00   QQ1ABC         520\x01"
        "1     55001     JO40XP      325",
        "02.09.1995   14:00   QQ1ABC         52001     55\x7f"
        "01     JO40XP      325",
    };
    ColumnLog conversion = afterHeader();
    for (const Text& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(linesOf(taken(conversion, line, false)),
                  (Lines{{Kind::echo, line}, {Kind::message, controlRefusal}}));
    }
}

TEST(Conversion, RejectedLocatorGivesZeroAndNamesTheLocator)
{
    ColumnLog conversion = afterHeader();
    const Text badContact =
        "02.09.1995   14:02   QQ3XYZ         52003     57003     JO5OSO      325";
    const Text shortContact =
        "02.09.1995   14:02   QQ3XYZ         52003     57003     JO40        325";
    EXPECT_EQ(
        linesOf(taken(conversion, badContact, false)),
        (Lines{{Kind::echo, badContact},
               {Kind::record, "19950902;1402;QQ3XYZ;52;3;57;3;;JO5OSO;0;0;;;;"},
               {Kind::message, "Fehler: Locator JO5OSO ung\x81ltig, Entfernung und Richtung 0"}}));
    EXPECT_EQ(
        linesOf(taken(conversion, shortContact, false)),
        (Lines{{Kind::echo, shortContact},
               {Kind::record, "19950902;1402;QQ3XYZ;52;3;57;3;;JO40  ;0;0;;;;"},
               {Kind::message, "Fehler: Locator JO40   ung\x81ltig, Entfernung und Richtung 0"}}));
    // The next good contact has its own distance again.
    EXPECT_EQ(linesOf(taken(conversion, sampleLine1, false)),
              (Lines{{Kind::echo, sampleLine1}, {Kind::record, sampleRecord1}}));

    ColumnLog badOwn =
        afterHeader("Rufzeichen: QQ0QQQ/P       Locator: JN5XTD   Wertungsgruppe: 1");
    EXPECT_EQ(linesOf(taken(badOwn, sampleLine1, false)),
              (Lines{{Kind::echo, sampleLine1},
                     {Kind::record, "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;0;0;;;;"},
                     {Kind::message,
                      "Fehler: eigener Locator JN5XTD ung\x81ltig, Entfernung und Richtung 0"}}));
}

// A reader of another format hands over the station and its contacts cut
// already: the same lines as the column-table item that holds them.
TEST(Conversion, AContactCutByAnyReaderTakesTheSamePath)
{
    ContactPath conversion;
    ItemOutcome outcome;
    conversion.takeStation("QQ0QQQ/P", "JN58TD", outcome);
    EXPECT_TRUE(outcome.headerFound);
    EXPECT_EQ(linesOf(outcome), Lines{});
    EXPECT_EQ(conversion.targetHeader(ScoringGroup::fallback()).second.substr(0, 18),
              "C;QQ0QQQ/P;JN58TD;");

    QsoFields contact{"19950902", "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP"};
    const Text echo = "19950902;1400;QQ1ABC;52;001;55;001;;JO40XP;";
    outcome.clear();
    conversion.takeContact(contact, echo, outcome);
    EXPECT_EQ(linesOf(outcome), (Lines{{Kind::echo, echo}, {Kind::record, sampleRecord1}}));
    const OutcomeLine& record = *(outcome.begin() + 1);
    EXPECT_EQ(record.fileLine, sampleRecord1 + "\r\n");
    ColumnLog column = afterHeader();
    EXPECT_EQ(linesOf(taken(column, sampleLine1, false)),
              (Lines{{Kind::echo, sampleLine1}, {Kind::record, sampleRecord1}}));

    contact.contactCall = "QQ1;ABC";
    outcome.clear();
    conversion.takeContact(contact, echo, outcome);
    EXPECT_EQ(linesOf(outcome), (Lines{{Kind::echo, echo}, {Kind::message, refusal}}));
}

}  // namespace
}  // namespace meridox
