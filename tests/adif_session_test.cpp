// ADIF (ADI) exports through the real program, written the way loggers write
// them, and the forms that are named rather than read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeFile;

const std::string targetHeader =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";
const std::string station = "<STATION_CALLSIGN:8>QQ0QQQ/P <MY_GRIDSQUARE:6>JN58TD\r\n";
const std::string firstRecord = "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n";
// The sample's first contact, with the own station and without its end.
const std::string firstContact =
    "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
    "<RST_RCVD:2>59 <SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:2>2m " +
    station;

struct AdifRun {
    std::string output;
    std::string target;
    std::string errors;
    int exitStatus = 0;
    bool targetExists = false;
};

AdifRun convert(const std::string& log, const std::vector<std::string>& options = {"-g", "C"})
{
    const TempDirectory dir;
    writeFile(dir.file("log.adi"), log);
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"log.adi", "log.dat"});
    RunOptions runOptions;
    runOptions.captureError = true;
    const auto run = runProgram(arguments, "", dir.path(), runOptions);
    return {run.output, readFile(dir.file("log.dat")), run.errorOutput, run.exitStatus,
            fileExists(dir.file("log.dat"))};
}

TEST(AdifSession, TheSampleContactsGiveTheSampleDataFile)
{
    const char* const contacts[][8] = {
        {"QQ1ABC", "19960907", "1403", "59", "001", "59", "003", "JO40XP"},
        {"QQ2CBA/P", "19960907", "1407", "59", "002", "57", "011", "JO54VC"},
        {"QQ9XY", "19960907", "1412", "599", "003", "599", "027", "JN68TD"},
        {"QQ5DEF", "19960907", "1420", "59", "004", "59", "102", "JN48TD"},
        {"QQ3MM/M", "19960907", "1431", "55", "005", "53", "008", "JN58WD"},
        {"QQ4KL", "19960907", "1438", "59", "006", "59", "041", "JN59TD"},
        {"QQ6GH", "19960907", "1502", "59", "007", "59", "213", "IN98FD"},
        {"QQ7RST", "19960907", "1515", "57", "008", "55", "016", "JO59SO"},
        {"QQ8ZZ", "19960907", "1522", "59", "009", "59", "077", "JN57TD"},
        {"QQ1QRP", "19960907", "1540", "51", "010", "52", "003", "JN58QD"},
        {"QQ5LAST", "19960908", "0015", "599", "014", "599", "088", "JN58TE"},
    };
    const char* const tags[] = {"CALL", "QSO_DATE", "TIME_ON", "RST_SENT",
                                "STX",  "RST_RCVD", "SRX",     "GRIDSQUARE"};
    std::string log = "ADIF export\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST\r\n<EOH>\r\n";
    for (const auto& contact : contacts) {
        for (std::size_t k = 0; k < 8; ++k) {
            const std::string value = contact[k];
            log +=
                "<" + std::string(tags[k]) + ":" + std::to_string(value.size()) + ">" + value + " ";
        }
        log += "<BAND:2>2m <FREQ:7>144.300 " + station + "<EOR>\r\n";
    }
    const AdifRun run = convert(log);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.target, readFile(std::string(MERIDOX_SOURCE_DIR) + "/examples/ZV960907.DAT"));
    EXPECT_NE(run.output.find("11 Datensätze geschrieben, 0 Fehlermeldungen"), std::string::npos)
        << run.output;
}

// Each way a logger writes the first contact gives the same record; some
// add one line of their own.
TEST(AdifSession, EveryLoggerQuirkGivesTheRecord)
{
    const std::string contact = firstContact + "<EOR>\r\n";
    const struct {
        const char* quirk;
        std::string log;
        std::string line;  // a further line on the screen, if any
    } cases[] = {
        {"no header", contact, ""},
        {"free text header", "Log of QQ0QQQ/P\r\nmade by hand\r\n<EOH>\r\n" + contact, ""},
        {"# header", "# ADIF export\r\n# 1 QSO\r\n<eoh>\r\n" + contact, ""},
        {"misspelt header tag", "<ADIF_VERS:3>3.0 <EOH>\r\n" + contact, ""},
        {"small-letter tags",
         "<call:6>QQ1ABC <qso_date:8>19960907 <time_on:4>1403 <rst_sent:2>59 <stx:3>001 "
         "<rst_rcvd:2>59 <srx:3>003 <gridsquare:6>JO40XP <band:2>2M "
         "<station_callsign:8>QQ0QQQ/P <my_gridsquare:6>jn58td <eor>\r\n",
         ""},
        {"a record over two lines",
         "<CALL:6>QQ1ABC <QSO_DATE:8>19960907\r\n<TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
         "<RST_RCVD:2>59\n<SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:2>2m " +
             station + "<EOR>\r\n",
         ""},
        {"a length counted in characters", "<NAME:4>J\xc3\xb6rg " + contact, ""},
        {"a Latin-1 name", "<NAME:4>J\xf6rg <COMMENT:5>a\xe9\xe8\xe0z " + contact, ""},
        {"a typed field", "<CALL:6:S>QQ1ABC" + contact.substr(14), ""},
        {"a < that opens no tag", "<<>QQ1ABC<CALL:x> " + contact, ""},
        {"six-digit time", "<TIME_ON:6>140359 " + contact, ""},
        {"eight-character locator", "<GRIDSQUARE:8>JO40XP12 " + contact, ""},
        {"mixed-case locator", "<GRIDSQUARE:6>jO40xP " + contact, ""},
        {"locator only in SRX_STRING",
         "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
         "<RST_RCVD:2>59 <SRX_STRING:10>003 jo40xp <BAND:2>2m " +
             station + "<EOR>\r\n",
         ""},
        {"serials only as _STRING",
         "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 "
         "<STX_STRING:7>001 JN5 <RST_RCVD:2>59 <SRX_STRING:4>003/ <GRIDSQUARE:6>JO40XP "
         "<BAND:2>2m " +
             station + "<EOR>\r\n",
         ""},
        {"STATION_CALLSIGN missing, OPERATOR given",
         "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
         "<RST_RCVD:2>59 <SRX:3>003 <GRIDSQUARE:6>JO40XP <FREQ:7>144.300 "
         "<OPERATOR:8>QQ0QQQ/P <MY_GRIDSQUARE:6>JN58TD <EOR>\r\n",
         ""},
        {"BAND contradicting FREQ", "<FREQ:7>144.300 <BAND:4>70cm " + contact,
         "Fehler: BAND 70cm widerspricht FREQ 144.300, es zählt FREQ"},
        {"several bands", contact + "<BAND:4>70cm " + contact,
         "Fehler: 1 QSOs anderer Wertungsgruppen nicht geschrieben (E: 1)"},
        {"empty records", "<EOR><EOR>\r\n" + contact + "<EOR>", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.quirk);
        const AdifRun run = convert(each.log);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.target, targetHeader + firstRecord);
        const int messages = each.line.empty() ? 0 : 1;
        EXPECT_NE(run.output.find("1 Datensatz geschrieben, " + std::to_string(messages) +
                                  (messages == 1 ? " Fehlermeldung" : " Fehlermeldungen")),
                  std::string::npos)
            << run.output;
        if (!each.line.empty()) {
            EXPECT_NE(run.output.find(each.line + "\n"), std::string::npos) << run.output;
        }
    }
}

// A record that breaks a rule is refused with one line, after its echo; the
// first one, fine, stays written.
TEST(AdifSession, ARecordThatBreaksARuleIsRefusedWithItsLine)
{
    const struct {
        const char* fault;
        std::string record;
        const char* line;
    } cases[] = {
        {"no locator", "<GRIDSQUARE:0> <SRX_STRING:7>003 599 ", "Fehler: keinen Locator gefunden"},
        {"not a calendar day", "<QSO_DATE:8>19970229 ", "Fehler: Datum nicht gültig"},
        {"a six-digit date", "<QSO_DATE:6>960907 ", "Fehler: Datum nicht gültig"},
        {"a time of three digits", "<TIME_ON:3>140 ", "Fehler: UTC nicht gefunden"},
        {"no call", "<CALL:0> ", "Fehler: kein call gefunden"},
        {"a serial with a letter", "<STX:3>01A ", "Fehler: kein rst+Nr. gegeben gefunden"},
        {"a received serial that is a word", "<SRX:6>JO40XP ",
         "Fehler: kein rst+Nr. erhalten gefunden"},
        {"a Latin-1 byte in the call",
         "<CALL:6>QQ1\xc4"
         "BC ",
         "Fehler: Feld mit Byte über 127 oder Steuerzeichen, QSO nicht übernommen"},
        {"a control byte in the report", "<RST_SENT:2>5\x01 ",
         "Fehler: Feld mit Byte über 127 oder Steuerzeichen, QSO nicht übernommen"},
        {"an HF band", "<BAND:3>20m <FREQ:6>14.200 ",
         "Fehler: BAND und FREQ nennen keine Wertungsgruppe, QSO nicht übernommen"},
        {"a rover's other square", "<MY_GRIDSQUARE:6>JN59AA ",
         "Fehler: MY_GRIDSQUARE JN59AA statt JN58TD, QSO nicht übernommen"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.fault);
        // The first of each field counts: the faulty one stands first.
        const AdifRun run = convert("<EOH>\r\n" + firstContact + "<EOR>\r\n" + each.record +
                                    firstContact + "<EOR>\r\n");
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.target, targetHeader + firstRecord);
        EXPECT_NE(run.output.find(std::string(each.line) + "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("1 Datensatz geschrieben, 1 Fehlermeldung"), std::string::npos)
            << run.output;
    }
}

// No date found valid yet is no date at all: a first record without one is
// refused as any other.
TEST(AdifSession, AFirstRecordWithoutADateIsRefused)
{
    for (const std::string& date : {std::string(), std::string("<QSO_DATE:0> ")}) {
        SCOPED_TRACE(date);
        const AdifRun run =
            convert("<EOH>\r\n" + date +
                    "<CALL:6>QQ1ABC <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 "
                    "<SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:2>2m " +
                    station + "<EOR>\r\n" + firstContact + "<EOR>\r\n");
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.target, targetHeader + firstRecord);
        EXPECT_NE(run.output.find("Fehler: Datum nicht gültig\n"), std::string::npos) << run.output;
    }
}

TEST(AdifSession, ALogCutShortKeepsWhatWasReadAndEndsWithStatusFour)
{
    const std::string whole = "<EOH>\r\n" + firstContact + "<EOR>\r\n";
    for (const std::string& log : {whole + firstContact, whole + "<CALL:20>QQ1"}) {
        const AdifRun run = convert(log);
        EXPECT_EQ(run.exitStatus, 4);
        EXPECT_EQ(run.target, targetHeader + firstRecord);
        EXPECT_NE(run.output.find("Fehler: Datei endet mitten in einem Datensatz, sie scheint "
                                  "abgeschnitten\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.errors,
                  "meridox: log.adi: endet mitten in einem Datensatz, scheint abgeschnitten\n");
    }
}

TEST(AdifSession, AFirstRecordWithoutTheOwnStationConvertsNothing)
{
    const std::string contact =
        "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <GRIDSQUARE:6>JO40XP <BAND:2>2m ";
    const AdifRun noLocator = convert("<STATION_CALLSIGN:6>QQ0QQQ " + contact + "<EOR>\r\n");
    EXPECT_EQ(noLocator.exitStatus, 5);
    EXPECT_FALSE(noLocator.targetExists);
    EXPECT_NE(noLocator.output.find("Fehler: erstes QSO ohne MY_GRIDSQUARE, nichts konvertiert\n"),
              std::string::npos)
        << noLocator.output;
    const AdifRun noCall = convert("<MY_GRIDSQUARE:6>JN58TD " + contact + "<EOR>\r\n");
    EXPECT_EQ(noCall.exitStatus, 5);
    EXPECT_NE(noCall.output.find("Fehler: erstes QSO ohne STATION_CALLSIGN und OPERATOR"),
              std::string::npos);
}

// A log of several groups in a batch: a data file for each group, named by
// the earliest day of its records, the group's letter added where another
// group holds that day's data file.
TEST(AdifSession, TheBatchWritesADataFileForEachGroup)
{
    const TempDirectory dir;
    const std::string contact70 =
        "<CALL:6>QQ1ABC <QSO_DATE:8>19960906 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
        "<RST_RCVD:2>59 <SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:4>70CM " +
        station + "<EOR>\r\n";
    writeFile(dir.file("contest.ADIF"), firstContact + "<EOR>\r\n" + contact70);
    RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"-q", "contest.ADIF"}, "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errorOutput;
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), targetHeader + firstRecord);
    const std::string data70 = readFile(dir.file("ZV960906.DAT"));
    EXPECT_TRUE(data70.starts_with("ZVDAT;2;Kontest Wertungsgr. E\r\n")) << data70;
    EXPECT_NE(data70.find("19960906;1403;QQ1ABC;"), std::string::npos) << data70;

    // A group whose day another group of the run holds: its letter added.
    const std::string contact23 = firstContact.substr(0, firstContact.find("<BAND")) +
                                  "<BAND:4>23cm " + station + "<EOR>\r\n";
    writeFile(dir.file("more.adi"), contact23);
    const auto more = runProgram({"-q", "-f", "contest.ADIF", "more.adi"}, "", dir.path(), options);
    EXPECT_EQ(more.exitStatus, 0) << more.output << more.errorOutput;
    EXPECT_TRUE(
        readFile(dir.file("ZV960907G.DAT")).starts_with("ZVDAT;2;Kontest Wertungsgr. G\r\n"));
}

// --station stands in for a station that the log does not name, and
// gives way, with a line, to one that it names.
TEST(AdifSession, TheGivenStationServesALogThatNamesNone)
{
    const std::string withoutStation =
        "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
        "<RST_RCVD:2>59 <SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:2>2m <EOR>\r\n";
    const AdifRun given = convert(withoutStation, {"-g", "C", "--station=qq0qqq/p,jn58td"});
    EXPECT_EQ(given.exitStatus, 0) << given.output;
    EXPECT_EQ(given.target, targetHeader + firstRecord);
    const AdifRun named =
        convert(firstContact + "<EOR>\r\n", {"-g", "C", "--station=QQ9ZZ,JO40XP"});
    EXPECT_EQ(named.target, targetHeader + firstRecord);
    EXPECT_NE(named.output.find("Fehler: das Log nennt QQ0QQQ/P,JN58TD, --station QQ9ZZ,JO40XP "
                                "nicht genommen\n"),
              std::string::npos)
        << named.output;
    // An EDI log without PCall and PWWLo.
    const TempDirectory dir;
    writeFile(dir.file("day.edi"),
              "[REG1TEST;1]\r\nTDate=19960907;19960908\r\nPBand=144 MHz\r\n"
              "[QSORecords;1]\r\n"
              "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;;;\r\n");
    const auto edi =
        runProgram({"-g", "C", "--station=QQ0QQQ/P,JN58TD", "day.edi", "day.dat"}, "", dir.path());
    EXPECT_EQ(edi.exitStatus, 0) << edi.output;
    EXPECT_EQ(readFile(dir.file("day.dat")), targetHeader + firstRecord);
}

// -g auto takes the log's group, as an empty answer does; a log of several
// groups is refused with their counts, and nothing is written.
TEST(AdifSession, AutoTakesTheGroupOfTheLog)
{
    std::string contact70 = firstContact;
    contact70.replace(contact70.find("<BAND:2>2m"), 10, "<BAND:4>70cm");
    // A record without a group counts for none.
    const std::string hf = "<BAND:3>20m " + firstContact.substr(firstContact.find("<STATION"));
    const AdifRun run = convert(hf + "<EOR>\r\n" + contact70 + "<EOR>\r\n", {"-g", "auto"});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(run.target.starts_with("ZVDAT;2;Kontest Wertungsgr. E\r\n")) << run.target;
    EXPECT_NE(run.target.find("19960907;1403;QQ1ABC;"), std::string::npos);

    const std::string contact = firstContact + "<EOR>\r\n";
    const AdifRun several = convert(contact + contact + contact70 + "<EOR>\r\n", {"-g", "auto"});
    EXPECT_EQ(several.exitStatus, 1);
    EXPECT_FALSE(several.targetExists);
    EXPECT_NE(several.output.find("Fehler: log.adi: mehrere Wertungsgruppen (C: 2, E: 1), -g wählt "
                                  "eine\n"),
              std::string::npos)
        << several.output;
    // From a pipe, which is read once: the first record's group.
    const TempDirectory dir;
    const auto piped =
        runProgram({"-g", "auto", "-", "log.dat"}, contact70 + "<EOR>\r\n" + contact, dir.path());
    EXPECT_EQ(piped.exitStatus, 0) << piped.output;
    EXPECT_TRUE(readFile(dir.file("log.dat")).starts_with("ZVDAT;2;Kontest Wertungsgr. E\r\n"));
    EXPECT_NE(piped.output.find("Fehler: 1 QSOs anderer Wertungsgruppen nicht geschrieben (C: 1)"),
              std::string::npos)
        << piped.output;
}

// A four-character square stands for its centre, as in an EDI log, said once.
TEST(AdifSession, AFourCharacterSquareIsTakenAtItsCentre)
{
    std::string square = firstContact;
    square.replace(square.find("<GRIDSQUARE:6>JO40XP"), 20, "<GRIDSQUARE:4>jo40");
    const AdifRun run = convert(square + "<EOR>\r\n" + square + "<EOR>\r\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const std::string record = "19960907;1403;QQ1ABC;59;1;59;3;;JO40;324;325;;;;\r\n";
    EXPECT_EQ(run.target, targetHeader + record + record);
    EXPECT_NE(run.output.find("2 Datensätze geschrieben, 1 Fehlermeldung"), std::string::npos)
        << run.output;
}

// The robot's view counts an ADIF log's contacts as the same EDI log's; a locator
// in small letters, as ADIF writes it, is no finding.
TEST(AdifSession, TheReportCountsTheContacts)
{
    std::string other = firstContact.substr(0, firstContact.find("<STATION"));
    other.replace(other.find("QQ1ABC"), 6, "QQ2CBA");
    other.replace(other.find("<GRIDSQUARE:6>JO40XP"), 20, "<GRIDSQUARE:4>jo54");
    const AdifRun run =
        convert(firstContact + "<EOR>\r\n" + other + "<EOR>\r\n", {"-g", "C", "-r"});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Wertung nach IARU-Regel: 2 QSO, 1012 Punkte, 0 doppelt, 0 ohne "
                              "Locator\nODX: QQ2CBA JO54 707 km\n"),
              std::string::npos)
        << run.output;
}

// Forms that loggers export and that are not read: named in one line, and
// nothing written, an existing target left as it was.
TEST(AdifSession, AdxAndCabrilloAreNamedNotMisread)
{
    const struct {
        std::string log;
        const char* line;
    } cases[] = {
        {"\r\n  \xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<!-- export -->\r\n<ADX>\r\n<HEADER/>\r\n",
         "Fehler: log.adi ist ADX (ADIF als XML), nicht gelesen: bitte als ADI exportieren"},
        {"\r\n\r\nstart-of-log: 3.0\r\nCALLSIGN: QQ0QQQ\r\n",
         "Fehler: log.adi ist ein Cabrillo-Log, nicht gelesen: bitte als ADI exportieren"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.line);
        const TempDirectory dir;
        writeFile(dir.file("log.adi"), each.log);
        writeFile(dir.file("log.dat"), "kept\r\n");
        RunOptions options;
        options.captureError = true;
        const auto run = runProgram({"-g", "C", "log.adi", "log.dat"}, "", dir.path(), options);
        EXPECT_EQ(run.exitStatus, 5);
        EXPECT_NE(run.output.find(std::string(each.line) + "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("0 Datensätze geschrieben, 1 Fehlermeldung"), std::string::npos);
        EXPECT_EQ(readFile(dir.file("log.dat")), "kept\r\n");
    }
}

}  // namespace
}  // namespace meridox
