// Whole conversions by the real program, from source bytes to target bytes.
#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::headerLine;
using testing::readFile;
using testing::runProgram;
using testing::targetHeader;
using testing::TempDirectory;
using testing::writeFile;

const std::string contactLine =
    "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325";
const std::string contactRecord = "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;";

struct Conversion {
    std::string transcript;  // what follows the scoring-group answer
    std::string target;
    int exitStatus;
    bool targetExists;
};

Conversion convert(const std::string& source)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), source);
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path());
    const std::string answer = "\n? \n";
    const auto at = run.output.find(answer);
    return {at == std::string::npos ? run.output : run.output.substr(at + answer.size()),
            readFile(dir.file("b.dat")), run.exitStatus, testing::fileExists(dir.file("b.dat"))};
}

// The end of a conversion: its end line, its summary, the end of the program.
std::string endLines(int records, int messages)
{
    return "Datei a.log zu Ende\n" + std::to_string(records) +
           (records == 1 ? " Datensatz" : " Datensätze") + " geschrieben, " +
           std::to_string(messages) + (messages == 1 ? " Fehlermeldung" : " Fehlermeldungen") +
           "\n\nEnde des Programms\n";
}

int messagesIn(const std::string& transcript)
{
    int count = 0;
    for (auto at = transcript.find("Fehler: "); at != std::string::npos;
         at = transcript.find("Fehler: ", at + 1)) {
        ++count;
    }
    return count;
}

TEST(ConversionSession, SampleLogGivesTheShippedTargetFile)
{
    const TempDirectory dir;
    const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
    const auto run =
        runProgram({examples + "07099601.log", dir.file("ZV960907.DAT")}, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), readFile(examples + "ZV960907.DAT"));
    for (const char* message : {"Fehler: kein call gefunden\n", "Fehler: kein QRB gefunden\n",
                                "Fehler: keinen Locator gefunden\n"}) {
        EXPECT_NE(run.output.find(message), std::string::npos) << message;
    }
    // 11 records of 14 contacts: the summary counts what the file holds and what was refused.
    EXPECT_TRUE(
        run.output.ends_with(" zu Ende\n11 Datensätze geschrieben, 3 Fehlermeldungen\n"
                             "\nEnde des Programms\n"))
        << run.output;
}

// Nothing converted is said, and no empty target is left behind.
TEST(ConversionSession, LogWithoutHeaderSaysSoAndLeavesNoTarget)
{
    const std::string noHeader =
        "Datei a.log zu Ende\n"
        "Fehler: keine Kopfzeile gefunden, nichts konvertiert\n"
        "0 Datensätze geschrieben, 1 Fehlermeldung\n"
        "\nEnde des Programms\n";
    for (const std::string& source : {std::string(), std::string("\r\n\n   \r\n"),
                                      contactLine + "\r\n" + contactLine + "\r\n"}) {
        SCOPED_TRACE(source);
        const auto result = convert(source);
        EXPECT_FALSE(result.targetExists);
        EXPECT_EQ(result.transcript, noHeader);
        EXPECT_EQ(result.exitStatus, 5);
    }
}

TEST(ConversionSession, HeaderRepeatedOnEveryPageGivesOneTargetHeader)
{
    const std::string page = headerLine + "Seite     : 1\r\n\r\n" + contactLine + "\r\n";
    const auto result = convert(page + page);
    EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n" + contactRecord + "\r\n");
    EXPECT_EQ(result.transcript, contactLine + "\n" + contactRecord + "\n" + contactLine + "\n" +
                                     contactRecord + "\n" + endLines(2, 0));
}

TEST(ConversionSession, ContactLinesAsStationsWriteThem)
{
    struct Case {
        const char* what;
        std::string line;     // the source line, without its line end
        std::string echo;     // how the console shows the item
        std::string outcome;  // the record or the message, and what further items show
    };
    const Case cases[] = {
        {"indented", "     " + contactLine, contactLine, contactRecord},
        {"dotted time", "02.09.1995   14.00   QQ1ABC         52001     55001     JO40XP      325",
         "02.09.1995   14.00   QQ1ABC         52001     55001     JO40XP      325", contactRecord},
        // As unexpand -a writes it: TABs up to the columns of the blank form.
        {"TABs", "02.09.1995   14:00   QQ1ABC\t    52001     55001\tJO40XP\t    325", contactLine,
         contactRecord},
        {"TABs and blanks before tab stops",
         "\t  02.09.1995 \t14:00   QQ1ABC\t52001\t55001\tJO40XP\t325",
         "02.09.1995    14:00   QQ1ABC  52001   55001   JO40XP  325",
         "Fehler: keinen Locator gefunden"},
        {"distance 325.5",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325.5",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325.5",
         "Fehler: kein call gefunden"},
        {"small letters", "02.09.1995   14:00   qq1abc         52001     55001     jo40xp      325",
         "02.09.1995   14:00   qq1abc         52001     55001     jo40xp      325",
         "Fehler: keinen Locator gefunden"},
        {"comma", "02.09.1995   14:00   QQ1ABC,        52001     55001     JO40XP      325",
         // The part after the comma is an item of its own, and a contact line too.
         "02.09.1995   14:00   QQ1ABC",
         "Fehler: kein rst+Nr. gegeben gefunden\n"
         "52001     55001     JO40XP      325\n"
         "Fehler: UTC nicht gefunden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = convert(headerLine + c.line + "\r\n");
        const bool isRecord = c.outcome == contactRecord;
        EXPECT_EQ(result.transcript, c.echo + "\n" + c.outcome + "\n" +
                                         endLines(isRecord ? 1 : 0, messagesIn(c.outcome)));
        EXPECT_EQ(result.target, targetHeader + (isRecord ? c.outcome + "\r\n" : ""));
    }
}

TEST(ConversionSession, LastLineWithoutLineEndIsConverted)
{
    const auto result = convert(headerLine + contactLine);
    EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n");
    EXPECT_EQ(result.transcript, contactLine + "\n" + contactRecord + "\n" + endLines(1, 0));
}

// The DOS end mark ends the log; text that it hides is said, and the run
// does not count as complete.
TEST(ConversionSession, CtrlZEndsTheSource)
{
    const std::string hidden = "Fehler: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen\n";
    struct Case {
        const char* what;
        std::string tail;  // what follows the end mark
        bool hides;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"further end marks and blank space", "\x1a\x1a \t\r\n\n\x1a", false},
        {"a second day", headerLine + contactLine + "\r\n", true},
        {"blank space, then one character", "\r\n\t x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = convert(headerLine + contactLine + "\r\n\x1a" + c.tail);
        EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n");
        EXPECT_EQ(result.transcript, contactLine + "\n" + contactRecord + "\n" +
                                         (c.hides ? hidden : "") + endLines(1, c.hides ? 1 : 0));
        EXPECT_EQ(result.exitStatus, c.hides ? 4 : 0);
    }
}

TEST(ConversionSession, FieldThatWouldBreakTheRecordIsNotWritten)
{
    // A quoted item may carry a line end; a call window may carry a ";".
    const std::string quoted =
        "\"02.09.1995   14:00   QQ1\r\nABC      52001     55001     "
        "JO40XP      325\"\r\n";
    const std::string semicolon =
        "02.09.1995   14:00   QQ1;ABC        52001     55001     JO40XP      325\r\n";
    const auto result = convert(headerLine + quoted + semicolon + contactLine + "\r\n");
    EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(messagesIn(result.transcript), 3) << result.transcript;
    EXPECT_NE(result.transcript.find("Datei a.log zu Ende\n1 Datensatz geschrieben, 3 "
                                     "Fehlermeldungen\n"),
              std::string::npos)
        << result.transcript;
    // The quoted item is reported as read, before its echo and its record's refusal.
    EXPECT_EQ(result.transcript.rfind("Fehler: Zeilen bis zum schließenden \" als ein Eintrag "
                                      "gelesen\n02.09.1995   14:00   QQ1",
                                      0),
              0U)
        << result.transcript;
}

TEST(ConversionSession, HeaderWithSemicolonIsNotTaken)
{
    const std::string badHeader =
        "Rufzeichen: QQ0;QQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
    const auto result = convert(badHeader + headerLine + contactLine + "\r\n");
    EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n");
    EXPECT_EQ(result.transcript.rfind("Fehler: ", 0), 0U) << result.transcript;
}

TEST(ConversionSession, OverLongItemIsSkippedWithAMessage)
{
    auto result = convert(std::string(40000, 'x') + "\r\n" + headerLine + contactLine + "\r\n");
    EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n");
    EXPECT_EQ(result.transcript, "Fehler: Eintrag mit mehr als 32750 Zeichen übersprungen\n" +
                                     contactLine + "\n" + contactRecord + "\n" + endLines(1, 1));
    EXPECT_EQ(result.exitStatus, 0);

    // Between contacts, a quoted one too: the neighbours come through once each.
    const std::string secondLine =
        "02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723";
    const std::string secondRecord = "19950902;1401;QQ2CBA;53;2;59;2;;JO54VC;663;1;;;;";
    for (const std::string& longItem :
         {std::string(32751, 'y'), "\"" + std::string(40000, 'z') + "\r\n\""}) {
        result =
            convert(headerLine + contactLine + "\r\n" + longItem + "\r\n" + secondLine + "\r\n");
        EXPECT_EQ(result.target, targetHeader + contactRecord + "\r\n" + secondRecord + "\r\n");
        EXPECT_EQ(result.transcript,
                  contactLine + "\n" + contactRecord + "\n" +
                      "Fehler: Eintrag mit mehr als 32750 Zeichen übersprungen\n" + secondLine +
                      "\n" + secondRecord + "\n" + endLines(2, 1));
    }
}

TEST(ConversionSession, ItemLimitSaysThatTheRestWasNotRead)
{
    std::string items;
    for (int i = 0; i < 199999; ++i) {
        items += "\r\n";
    }
    // Exactly at the limit: no message, no end message either; the summary all the same.
    auto result = convert(items + headerLine);
    EXPECT_EQ(result.transcript,
              "0 Datensätze geschrieben, 0 Fehlermeldungen\n\nEnde des Programms\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.target, targetHeader);

    result = convert(items + headerLine + contactLine + "\r\n");
    EXPECT_EQ(result.transcript,
              "Fehler: mehr als 200000 Einträge, Rest von a.log nicht gelesen\n"
              "0 Datensätze geschrieben, 1 Fehlermeldung\n"
              "\nEnde des Programms\n");
    EXPECT_EQ(result.exitStatus, 4);
    EXPECT_EQ(result.target, targetHeader);
}

}  // namespace
}  // namespace meridox
