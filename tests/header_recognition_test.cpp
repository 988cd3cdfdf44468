#include "reader/header_recognition.hpp"

#include <gtest/gtest.h>

namespace meridox {
namespace {

const Text sampleHeader = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1";

constexpr const char* noCall = "Fehler: Mein Rufzeichen nicht gefunden";
constexpr const char* noLocator = "Fehler: keinen eigenen Locator gefunden";
constexpr const char* noScoringGroup = "Fehler: keine Wertungsgruppe gefunden";
constexpr const char* brokenHeader = "Fehler: Rufzeichen oder Locator mit ; oder Zeilenende";
constexpr const char* controlHeader = "Fehler: Rufzeichen oder Locator mit Steuerzeichen";

struct HeaderCase {
    const char* name;
    Text lineText;
    bool recognised;
    Text ownCall;
    Text ownLocator;
    Text message;
};

void expectHeaderCases(const std::vector<HeaderCase>& cases)
{
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderRecognition result = recogniseHeaderLine(c.lineText);
        EXPECT_EQ(result.recognised, c.recognised);
        EXPECT_EQ(result.ownCall, c.ownCall);
        EXPECT_EQ(result.ownLocator, c.ownLocator);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(HeaderRecognition, FindsTheThreeFactsByTheirDelimiters)
{
    expectHeaderCases({
        {"sample header line", sampleHeader, true, "QQ0QQQ/P", "JN58TD", ""},
        {"single blanks: the call window takes in the next label",
         "Rufzeichen: QQ0QQQ/P Locator: JN58TD Wertungsgruppe: 1", true, "QQ0QQQ/PLoca", "JN58TD",
         ""},
        {"a dot before the first colon ends the call label",
         "Rufz.: QQ0QQQ/P      Locator: JN58TD   Wertungsgruppe: 1", true, ":QQ0QQQ/P", "JN58TD",
         ""},
        {"dots count like colons", "Call. QQ0QQQ       Loc. JN58TD   Gruppe. 1", true, "QQ0QQQ",
         "JN58TD", ""},
        {"a colon at the last position of the call window is not the locator label",
         "Rufzeichen: QQ0QQQ/P    :Locator: JN58TD   Wertungsgruppe: 1", true,
         "QQ0QQQ/P:", "JN58TD", ""},
        {"the scoring-group label may follow the locator at once",
         "Rufzeichen: QQ0QQQ/P       Locator: JN58TD:", true, "QQ0QQQ/P", "JN58TD", ""},
        {"a colon right after the call window is the locator label",
         "Rufzeichen: QQ0QQQ/P     : JN58TD   Wertungsgruppe: 1", true, "QQ0QQQ/P", "JN58TD", ""},
        {"small letters stay", "Rufzeichen: qq0qqq/p       Locator: jn58td   Wertungsgruppe: 1",
         true, "qq0qqq/p", "jn58td", ""},
        {"a 4-character locator keeps its two blanks",
         "Rufzeichen: QQ0QQQ/P       Locator: JN58     Wertungsgruppe: 1", true, "QQ0QQQ/P",
         "JN58  ", ""},
        {"an empty call window gives an empty call",
         "Rufzeichen:                Locator: JN58TD   Wertungsgruppe: 1", true, "", "JN58TD", ""},
        {"the scoring group itself is never read",
         "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe:", true, "QQ0QQQ/P", "JN58TD",
         ""},
        {"a semicolon after the locator does not reach the header",
         "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1;2", true, "QQ0QQQ/P",
         "JN58TD", ""},
    });
}

TEST(HeaderRecognition, ReportsTheFirstMissingFact)
{
    expectHeaderCases({
        {"Rufzeichen with a colon only", "Rufzeichen:", false, "", "", noLocator},
        {"frequency line as read", "QRG: 144 MHz", false, "144MHz", "", noLocator},
        {"page line", "Seite     : 1", false, "1", "", noLocator},
        {"ruler", "------------------------------------------------------------------------", false,
         "", "", noCall},
        {"caption line", "|  Zeit |              | RST u. QSO Nummer |         | Punkte", false,
         "QSONummer|", "", noLocator},
        {"\"... etc.\"", "... etc.", false, "..etc.", "", noLocator},
        {"call sign alone", "Rufzeichen: QQ0QQQ/P", false, "QQ0QQQ/P", "", noLocator},
        {"locator alone: its text is taken as call", "Locator: JN58TD", false, "JN58TD", "",
         noLocator},
        {"scoring group alone", "Wertungsgruppe: 1", false, "1", "", noLocator},
        {"no scoring-group label", "Rufzeichen: QQ0QQQ/P       Locator: JN58TD", false, "QQ0QQQ/P",
         "JN58TD", noScoringGroup},
        {"a delimiter 7 positions after the locator label is too close",
         "Rufzeichen: QQ0QQQ/P       Locator: JN58T:", false, "QQ0QQQ/P", "JN58T:", noScoringGroup},
        {"a locator label at the end of the item gives an empty locator",
         "Rufzeichen: QQ0QQQ/P       Locator:", false, "QQ0QQQ/P", "", noScoringGroup},
        {"a locator window cut by the end of the item", "Rufzeichen: QQ0QQQ/P       Locator: J",
         false, "QQ0QQQ/P", "J", noScoringGroup},
        {"first character just below the digits", "/ no label", false, "", "", noCall},
        {"first character just above the digits", ": 1", false, "1", "", noLocator},
    });
}

TEST(HeaderRecognition, PassesOverEmptyItemsAndContactLinesSilently)
{
    expectHeaderCases({
        {"empty item", "", false, "", "", ""},
        {"contact line", "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325",
         false, "", "", ""},
        {"header line behind a leading 0", "0" + sampleHeader, false, "", "", ""},
        {"header line behind a leading 9", "9" + sampleHeader, false, "", "", ""},
    });
}

// The target header has no quoting: these would add a field or split a line.
TEST(HeaderRecognition, RefusesACallOrLocatorThatWouldBreakTheTargetHeader)
{
    expectHeaderCases({
        {"semicolon in the call", "Rufzeichen: QQ0;QQ/P       Locator: JN58TD   Wertungsgruppe: 1",
         false, "QQ0;QQ/P", "JN58TD", brokenHeader},
        {"semicolon in the locator",
         "Rufzeichen: QQ0QQQ/P       Locator: JN5;TD   Wertungsgruppe: 1", false, "QQ0QQQ/P",
         "JN5;TD", brokenHeader},
        {"CR LF in the call (quoted item)",
         "Rufzeichen: QQ0\r\nQQQ/P     Locator: JN58TD   Wertungsgruppe: 1", false, "QQ0\r\nQQQ/P",
         "JN58TD", brokenHeader},
        {"LF alone in the locator",
         "Rufzeichen: QQ0QQQ/P       Locator: JN\n58T   Wertungsgruppe: 1", false, "QQ0QQQ/P",
         "JN\n58T", brokenHeader},
        {"a missing fact is reported first", "Rufzeichen: QQ0;QQ/P       Locator: JN58TD", false,
         "QQ0;QQ/P", "JN58TD", noScoringGroup},
    });
}

// Nor a byte that the data file's reader would take for something else.
TEST(HeaderRecognition, RefusesACallOrLocatorWithAControlByte)
{
    expectHeaderCases({
        {"NUL in the call", Text("Rufzeichen: QQ0") + '\0' + "QQ/P      Locator: JN58TD  Gruppe: 1",
         false, Text("QQ0") + '\0' + "QQ/P", "JN58TD", controlHeader},
        {"TAB in the locator (quoted item)",
         "Rufzeichen: QQ0QQQ/P       Locator: JN\t8TD   Wertungsgruppe: 1", false, "QQ0QQQ/P",
         "JN\t8TD", controlHeader},
        {"DEL in the call", "Rufzeichen: QQ0\x7fQQ/P       Locator: JN58TD   Wertungsgruppe: 1",
         false, "QQ0\x7fQQ/P", "JN58TD", controlHeader},
        {"code page 437 letters are no control bytes",
         "Rufzeichen: QQ0\x8eQQ/P       Locator: JN58TD   Wertungsgruppe: 1", true, "QQ0\x8eQQ/P",
         "JN58TD", ""},
    });
}

}  // namespace
}  // namespace meridox
