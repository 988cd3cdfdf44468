#include "reader/qso_line_parser.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "reader/contact_rules.hpp"
#include "text/text_operations.hpp"

namespace meridox {
namespace {

const Text sampleLine1 = "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325";
const Text sampleLine2 = "02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723";

constexpr const char* noTime = "Fehler: UTC nicht gefunden";
constexpr const char* noCall = "Fehler: kein call gefunden";
constexpr const char* noGiven = "Fehler: kein rst+Nr. gegeben gefunden";
constexpr const char* noReceived = "Fehler: kein rst+Nr. erhalten gefunden";
constexpr const char* noLocator = "Fehler: keinen Locator gefunden";
constexpr const char* noDistance = "Fehler: kein QRB gefunden";

// The eight fields of a contact in record order, so that a mismatch shows them side by side.
using FieldTexts = std::vector<Text>;

FieldTexts fieldTexts(const QsoFields& f)
{
    FieldTexts texts;
    for (const FieldText* field :
         {&f.qsoDate, &f.qsoTime, &f.contactCall, &f.reportSent, &f.serialSent, &f.reportReceived,
          &f.serialReceived, &f.contactLocator}) {
        texts.push_back(field->text());
    }
    return texts;
}

// Fields not listed were never reached and stay empty; the distance and
// bearing of a table row are not the parser's.
FieldTexts cut(FieldTexts texts)
{
    texts.resize(8);
    return texts;
}

// The fields of the first sample line, which most variants share.
FieldTexts sampleFields1()
{
    return {"19950902", "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP", "303", "337"};
}

FieldTexts sampleFields1With(std::size_t index, const Text& value)
{
    FieldTexts texts = sampleFields1();
    texts[index] = value;
    return texts;
}

struct LineCase {
    const char* name;
    Text lineText;
    // What the field steps have cut up to the first one that failed.
    FieldTexts fields;
    Text message;  // empty when all six steps succeed
};

void expectContactLines(const std::vector<LineCase>& cases)
{
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QsoLineResult result = parseQsoLine(c.lineText);
        EXPECT_TRUE(result.recognised);
        EXPECT_EQ(result.complete, c.message.empty());
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(fieldTexts(result.contact), cut(c.fields));
    }
}

TEST(QsoLineParser, TakesTheSampleLinesApart)
{
    expectContactLines({
        {"first sample line", sampleLine1, sampleFields1(), ""},
        {"second sample line",
         sampleLine2,
         {"19950902", "1401", "QQ2CBA", "53", "2", "59", "2", "JO54VC", "663", "1"},
         ""},
    });
}

// The whole line counts, the columns that are never read too.
TEST(QsoLineParser, TellsALineOfPrintableAsciiWithoutSemicolon)
{
    const std::vector<std::pair<Text, bool>> cases = {
        {sampleLine1, true},
        {sampleLine1 + ";", false},
        {sampleLine1 + "\t", false},
        {sampleLine1 + "\x81", false},
        {"02.09.1995   14:00   QQ1\x01"
         "ABC        52001     55001     JO40XP      325",
         false},
        {"02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      3\x7f", false},
    };
    for (const auto& [line, plain] : cases) {
        SCOPED_TRACE(::testing::PrintToString(line));
        EXPECT_EQ(parseQsoLine(line).contact.fromPrintableAscii, plain);
    }
}

TEST(QsoLineParser, PassesOverShortItemsAndItemsNotStartingWithADigit)
{
    const std::vector<std::pair<const char*, Text>> items = {
        {"empty", ""},
        {"9 characters", "02.09.199"},
        {"letter", "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1"},
        {"bar", "|  Zeit |              | RST u. QSO Nummer |         | Punkte"},
        {"hyphens", "------------------------------------------------------------------------"},
        {"dot", "... etc. and more"},
        {"just below the digits", Text(1, '/').append(sampleLine1, 1)},
        {"just above the digits", Text(1, ':').append(sampleLine1, 1)},
        {"small letter", "x" + sampleLine1},
    };
    for (const auto& [name, item] : items) {
        SCOPED_TRACE(name);
        const QsoLineResult result = parseQsoLine(item);
        EXPECT_FALSE(result.recognised);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.message, "");
    }
}

TEST(QsoLineParser, ReportsTheFirstFieldThatIsMissing)
{
    const Text date = "19950902";
    expectContactLines({
        {"bare date of 10 characters", "02.09.1995", {date}, noTime},
        {"a separator at position 10 belongs to the date", "02.09.199:", {"199:0902"}, noTime},
        {"the dots of the date are not a time", "02.09.1995   1400   QQ1ABC", {date}, noTime},
        {"nothing after the time", "02.09.1995   14:00", {date, "1400"}, noCall},
        {"nothing after the call",
         "02.09.1995   14:00   QQ1ABC",
         {date, "1400", "QQ1ABC"},
         noGiven},
        {"nothing after the given report",
         "02.09.1995   14:00   QQ1ABC         52001",
         {date, "1400", "QQ1ABC", "52", "1"},
         noReceived},
        {"nothing after the received report",
         "02.09.1995   14:00   QQ1ABC         52001     55001",
         {date, "1400", "QQ1ABC", "52", "1", "55", "1"},
         noLocator},
        {"line ends right after the locator",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP",
         {date, "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP"},
         noDistance},
        {"a digit inside the locator window is not the distance",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40 5",
         {date, "1400", "QQ1ABC", "52", "1", "55", "1", "JO40 5"},
         noDistance},
        {"no digit after the locator",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      km",
         {date, "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP"},
         noDistance},
        {"locator in small letters",
         "02.09.1995   14:00   QQ1ABC         52001     55001     jo40xp      325",
         {date, "1400", "QQ1ABC", "52", "1", "55", "1"},
         noLocator},
    });
}

TEST(QsoLineParser, CutsColumnsThatAreNotWhereTheyShouldBe)
{
    const Text date = "19950902";
    expectContactLines({
        {"columns run together without blanks",
         "02.09.199514:00QQ1ABC5200155001JO40XP325",
         {date, "1400", "QQ1ABC5200155", "01J", "0", "32", "325"},
         noLocator},
        {"single blanks between the columns",
         "02.09.1995 14:00 QQ1ABC 52001 55001 JO40XP 325",
         {date, "1400", "QQ1ABC52001", "50", "1", "40", "0"},
         noLocator},
        {"distance 325.5: the last dot decides the time",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325.5",
         {date, "255"},
         noCall},
        {"single blank between given and received",
         "02.09.1995   14:00   QQ1ABC         52001 55001     JO40XP      325",
         {date, "1400", "QQ1ABC", "52", "15", "50", "1", "JO40XP", "303", "337"},
         ""},
        {"report 13 positions after the call loses its first digit",
         "02.09.1995   14:00   QQ1ABC       52001     55001     JO40XP      325",
         {date, "1400", "QQ1ABC", "20", "1", "55", "1", "JO40XP", "303", "337"},
         ""},
        {"report 12 positions after the call falls into the call window",
         "02.09.1995   14:00   QQ1ABC      52001      55001     JO40XP      325",
         {date, "1400", "QQ1ABC5", "00", "1", "55", "1", "JO40XP", "303", "337"},
         ""},
        {"Y and Z do not start a locator",
         "02.09.1995   14:00   QQ1ABC         52001     55001     YZ JO40XP   325", sampleFields1(),
         ""},
    });
}

TEST(QsoLineParser, TakesACallInSmallLettersAsCapitals)
{
    enum : std::size_t { call = 2 };
    expectContactLines({
        {"all small", "02.09.1995   14:00   qq1abc         52001     55001     JO40XP      325",
         sampleFields1(), ""},
        {"small after the digit",
         "02.09.1995   14:00   QQ1abc         52001     55001     JO40XP      325", sampleFields1(),
         ""},
        {"starting with a small letter",
         "02.09.1995   14:00   ab1cd          52001     55001     JO40XP      325",
         sampleFields1With(call, "AB1CD"), ""},
        // Only a to z: a code page 437 letter and other bytes stay.
        {"umlaut and slash stay",
         "02.09.1995   14:00   qq1\x84"
         "b/p       52001     55001     JO40XP      325",
         sampleFields1With(call,
                           "QQ1\x84"
                           "B/P"),
         ""},
        {"a small letter of the next column in the window",
         "02.09.1995   14:00   QQ1ABC     x   52001     55001     JO40XP      325",
         sampleFields1With(call, "QQ1ABCX"), ""},
    });
}

// A second separator anywhere after the time, up to the last character,
// cuts the time anew around itself.
TEST(QsoLineParser, TheLastTimeSeparatorDecidesWhereverItStands)
{
    for (const char separator : {':', '.'}) {
        for (std::size_t at = 16; at < sampleLine1.size(); ++at) {
            SCOPED_TRACE(std::string(1, separator) + " at " + std::to_string(at));
            Text line = sampleLine1;
            line[at] = separator;
            const Text time = line.substr(at - 2, 2) + line.substr(at + 1, 2);
            EXPECT_EQ(parseQsoLine(line).contact.qsoTime.text(), time);
        }
    }
}

TEST(QsoLineParser, TakesOddlyWrittenFieldsAsTheyStand)
{
    enum : std::size_t { date, time, call, serialSent = 4, locator = 7 };
    const FieldTexts fourCharacterLocator = sampleFields1With(locator, "JO40  ");

    expectContactLines({
        {"short date: the time separator at the first position scanned",
         "2.9.95  14:00   QQ1ABC         52001     55001     JO40XP      325",
         sampleFields1With(date, "  14.92."), ""},
        {"dotted time", "02.09.1995   14.00   QQ1ABC         52001     55001     JO40XP      325",
         sampleFields1(), ""},
        {"two-digit year",
         "02.09.95     14:00   QQ1ABC         52001     55001     JO40XP      325",
         sampleFields1With(date, "95  0902"), ""},
        {"one-digit hour after a blank",
         "02.09.1995    4:00   QQ1ABC         52001     55001     JO40XP      325",
         sampleFields1With(time, " 400"), ""},
        {"serial 000", "02.09.1995   14:00   QQ1ABC         52000     55001     JO40XP      325",
         sampleFields1With(serialSent, "0"), ""},
        {"4-character locator",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40        325",
         fourCharacterLocator, ""},
        // The parser takes them as they stand; the record writer refuses them.
        {"semicolon in the call window",
         "02.09.1995   14:00   QQ1;ABC        52001     55001     JO40XP      325",
         sampleFields1With(call, "QQ1;ABC"), ""},
        {"CR LF in the call window of a quoted item",
         "02.09.1995   14:00   QQ1\r\nABC       52001     55001     JO40XP      325",
         sampleFields1With(call, "QQ1\r\nABC"), ""},
    });
}

struct SplitCase {
    Text window;
    Text report;
    Text serial;
};

TEST(SplitReportSerial, CutsReportAndSerialByLengthAndThirdCharacter)
{
    const std::vector<SplitCase> cases = {
        // 5 characters: 2 + 3
        {"52001  ", "52", "1"},
        {"52000  ", "52", "0"},
        {"52 00 1", "52", "1"},
        // 6 characters, third one 9: 3 + 3
        {"599001 ", "599", "1"},
        {"599 001", "599", "1"},
        // 6 characters, third one not 9: 2 + 4
        {"591234 ", "59", "1234"},
        {"578001 ", "57", "8001"},
        {"52001 5", "52", "15"},
        // 7 characters: 3 + 4
        {"5912345", "591", "2345"},
        {"5990012", "599", "12"},
        // fewer than 5: report and serial overlap
        {"5901   ", "59", "901"},
        {"5990   ", "599", "990"},
        {"599    ", "599", "599"},
        {"59     ", "59", "59"},
        {"5      ", "5", "5"},
        // the serial text counts as far as it reads as a number
        {"5001 JO", "50", "1"},
        {"40XP 32", "40", "0"},
        {"521E3  ", "52", "1000"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("window \"" + c.window + "\"");
        FieldText report;
        FieldText serial;
        splitReportSerial(removeBlanks(c.window), false, report, serial);
        EXPECT_EQ(report.text(), c.report);
        EXPECT_EQ(serial.text(), c.serial);
        // The same window inside a contact line, where more of the line follows it.
        const QsoLineResult line = parseQsoLine("02.09.1995   14:00   QQ1ABC         " + c.window +
                                                "   55001     JO40XP      325");
        EXPECT_EQ(line.contact.reportSent.text(), c.report);
        EXPECT_EQ(line.contact.serialSent.text(), c.serial);
    }
}

}  // namespace
}  // namespace meridox
