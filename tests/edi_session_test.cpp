// EDI (REG1TEST) logs through the real program, written the way contest
// loggers write them.
#include <sys/stat.h>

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

const std::string ediHeader =
    "[REG1TEST;1]\r\n"
    "TName=Test Contest\r\n"
    "TDate=19960907;19960908\r\n"
    "PCall=QQ0QQQ/P\r\n"
    "PWWLo=JN58TD\r\n"
    "PBand=144 MHz\r\n"
    "[Remarks]\r\n";

std::string targetHeader(char letter)
{
    const std::string group(1, letter);
    return "ZVDAT;2;Kontest Wertungsgr. " + group + "\r\n" + group +
           ";QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";
}

const std::string firstRecord = "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;";
const std::string firstContact = "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;;;";

struct EdiRun {
    std::string transcript;  // what follows the scoring-group answer
    std::string target;
    std::string errors;
    int exitStatus;
    bool targetExists;
};

// The two-name form with the given answer to the group prompt.
EdiRun convert(const std::string& log, const std::string& groupAnswer = "",
               const std::vector<std::string>& options = {})
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), log);
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"day.edi", "day.dat"});
    RunOptions runOptions;
    runOptions.captureError = true;
    const auto run = runProgram(arguments, "\n" + groupAnswer + "\n", dir.path(), runOptions);
    const std::string answer = "? " + groupAnswer + "\n";
    const auto at = run.output.find(answer);
    return {at == std::string::npos || !options.empty() ? run.output
                                                        : run.output.substr(at + answer.size()),
            readFile(dir.file("day.dat")), run.errorOutput, run.exitStatus,
            fileExists(dir.file("day.dat"))};
}

std::string endLines(int records, int messages)
{
    return "Datei day.edi zu Ende\n" + std::to_string(records) +
           (records == 1 ? " Datensatz" : " Datensätze") + " geschrieben, " +
           std::to_string(messages) + (messages == 1 ? " Fehlermeldung" : " Fehlermeldungen") +
           "\n\nEnde des Programms\n";
}

TEST(EdiSession, TheSameContactsAsAColumnTableGiveTheSameTargetFile)
{
    // The eleven contacts of the shipped sample that it converts.
    const std::string log = ediHeader +
                            "[QSORecords;11]\r\n"
                            "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;;;\r\n"
                            "960907;1407;QQ2CBA/P;1;59;002;57;011;;JO54VC;663;;;;\r\n"
                            "960907;1412;QQ9XY;1;599;003;599;027;;JN68TD;149;;;;\r\n"
                            "960907;1420;QQ5DEF;1;59;004;59;102;;JN48TD;150;;;;\r\n"
                            "960907;1431;QQ3MM/M;1;55;005;53;008;;JN58WD;19;;;;\r\n"
                            "960907;1438;QQ4KL;1;59;006;59;041;;JN59TD;112;;;;\r\n"
                            "960907;1502;QQ6GH;1;59;007;59;213;;IN98FD;975;;;;\r\n"
                            "960907;1515;QQ7RST;1;57;008;55;016;;JO59SO;1274;;;;\r\n"
                            "960907;1522;QQ8ZZ;1;59;009;59;077;;JN57TD;112;;;;\r\n"
                            "960907;1540;QQ1QRP;1;51;010;52;003;;JN58QD;19;;;;\r\n"
                            "960908;0015;QQ5LAST;1;599;014;599;088;;JN58TE;5;;;;\r\n"
                            "[END;Test]\r\n";
    const EdiRun run = convert(log);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.target, readFile(std::string(MERIDOX_SOURCE_DIR) + "/examples/ZV960907.DAT"));
    EXPECT_TRUE(run.transcript.ends_with(endLines(11, 0))) << run.transcript;
}

// The contact rules are the same for every reader: a call in small letters
// (a code page 437 letter left as it is), a serial with a control byte, a
// report run together with its serial, a locator that is refused.
TEST(EdiSession, EveryContactRuleGivesTheBytesOfTheColumnTable)
{
    const struct {
        const char* name;
        std::string columnLine;
        std::string ediRecord;
    } contacts[] = {
        {"small letters", "07.09.1996   14:03   qq1abc         59001     59003     JO40XP      325",
         "19960907;1403;qq1abc;1;59;001;59;003;;JO40XP;325;;;;"},
        {"a code page 437 letter",
         "07.09.1996   14:07   qq2\x84"
         "bc         59002     57011     JO54VC      663",
         "19960907;1407;qq2\x84"
         "bc;1;59;002;57;011;;JO54VC;663;;;;"},
        {"a control byte in a serial",
         "07.09.1996   14:12   QQ9XY          590\x01"
         "3     599027    JN68TD      149",
         "19960907;1412;QQ9XY;1;59;0\x01"
         "3;599;027;;JN68TD;149;;;;"},
        {"report and serial run together",
         "07.09.1996   14:20   QQ5DEF         59004     59102     JN48TD      150",
         "19960907;1420;QQ5DEF;1;59004;;59102;;;JN48TD;150;;;;"},
        {"a refused locator",
         "07.09.1996   14:31   QQ3MM/M        55005     53008     JO5OSO      19",
         "19960907;1431;QQ3MM/M;1;55;005;53;008;;JO5OSO;19;;;;"},
    };
    std::string column = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
    std::string edi = ediHeader + "[QSORecords;" + std::to_string(std::size(contacts)) + "]\r\n";
    for (const auto& c : contacts) {
        column += c.columnLine + "\r\n";
        edi += c.ediRecord + "\r\n";
    }
    edi += "[END;Test]\r\n";
    const TempDirectory dir;
    writeFile(dir.file("day.log"), column);
    writeFile(dir.file("day.edi"), edi);
    for (const char* log : {"day.log", "day.edi"}) {
        SCOPED_TRACE(log);
        const std::string dataFile = std::string(log) + ".dat";
        EXPECT_EQ(runProgram({"-q", "-g", "C", log, dataFile}, "", dir.path()).exitStatus, 0);
    }
    const std::string fromColumns = readFile(dir.file("day.log.dat"));
    EXPECT_EQ(readFile(dir.file("day.edi.dat")), fromColumns);
    // Every contact but the one with the control byte, each as the rules give it.
    EXPECT_EQ(fromColumns, targetHeader('C') +
                               "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n"
                               "19960907;1407;QQ2\x84"
                               "BC;59;2;57;11;;JO54VC;663;1;;;;\r\n"
                               "19960907;1420;QQ5DEF;59;4;59;102;;JN48TD;149;269;;;;\r\n"
                               "19960907;1431;QQ3MM/M;55;5;53;8;;JO5OSO;0;0;;;;\r\n");
}

TEST(EdiSession, ThroughASlowPipeTheLogIsReadAsFromAFile)
{
    // Mail headers before the identifier, more than the 512 bytes that tell
    // UTF-16 and fewer than the 20 lines the identifier may follow.
    std::string mail;
    for (int line = 0; line < 12; ++line) {
        std::string text = "X-Mail-" + std::to_string(line) + ": ";
        text.resize(49, 'x');
        mail += text + "\n";
    }
    ASSERT_EQ(mail.size(), 600U);
    const std::string edi = mail + ediHeader + "[QSORecords;2]\r\n" + firstContact + "\r\n" +
                            "960907;1407;QQ2CBA/P;1;59;002;57;011;;JO54VC;663;;;;\r\n" +
                            "[END;Test]\r\n";
    std::string column = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
    for (int line = 1; line < 25; ++line) {
        column += line % 2 == 1 ? "07.09.1996   14:03   QQ1ABC         59001     59003     "
                                  "JO40XP      325\r\n"
                                : "07.09.1996   14:07   QQ2CBA/P       59002     57011     "
                                  "JO54VC      663\r\n";
    }
    const struct {
        const char* name;
        std::string log;
        std::size_t firstPart;  // bytes before the pause
    } cases[] = {
        {"the identifier after 600 bytes of mail lines", edi, 600},
        {"the identifier split across the parts", edi, 605},
        {"a column log of 25 lines", column, column.size() / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDirectory dir;
        writeFile(dir.file("x.log"), c.log);
        ASSERT_EQ(testing::runShell(dir.path(), "\"$M\" -q -g C x.log file.dat 2> file.err"), 0);
        const std::string part = std::to_string(c.firstPart);
        const int status = testing::runShell(
            dir.path(), "(head -c " + part + " x.log; sleep 0.5; tail -c +" +
                            std::to_string(c.firstPart + 1) +
                            " x.log) | \"$M\" -q -g C /dev/stdin pipe.dat 2> pipe.err");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(dir.file("pipe.dat")), readFile(dir.file("file.dat")));
        EXPECT_EQ(readFile(dir.file("pipe.err")), "");
        EXPECT_EQ(readFile(dir.file("file.err")), "");
        EXPECT_TRUE(readFile(dir.file("file.dat")).starts_with(targetHeader('C') + firstRecord));
    }
}

TEST(EdiSession, RecordsAsGeneratorsWriteThem)
{
    // LF ends, a byte order mark and mail lines before the identifier, keys
    // in other cases, 14 and 16 fields, blanks around fields, small letters,
    // report and serial run together, 011/, empty serials, a four-character
    // locator, ERROR, a duplicate, records of semicolons only, a blank line.
    const std::string log =
        "\xEF\xBB\xBF"
        "From: op@example.org\n"
        "\n"
        "[REG1TEST;1]\n"
        "TDATE=19960907;19960908\n"
        "pcall=qq0qqq/p\n"
        "PWWLO=jn58td\n"
        "PBand=145 MHz\n"
        "PAdr1=Main Street 3, Town\n"
        "[Remarks]\n"
        "Rig: home made; 10 W\n"
        "[QSORecords;11]\n"
        "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;N;N;\n"
        "960907;1407;QQ2CBA/P;2;599;002;579;011/;;JO54VC;663;;;\n"
        " 960907 ; 1412 ; qq9xy ;1; 59 ; 003 ; 59 ; 027 ;; jn68td ;149;;;;;x\n"
        "960907;1420;QQ5DEF;1;59004;;59102;;;JN48TD;149;;;;\n"
        "960907;1431;QQ3MM/M;1;55;005;53;008;;JO40;0;;;;\n"
        "960907;1438;QQ4KL;1;59;;59;;;JN59TD;112;;;;\n"
        "960907;1502;ERROR;1;59;007;59;213;;IN98FD;976;;;;\n"
        "960907;1515;QQ1ABC;1;59;008;59;016;;JO40XP;303;;;;D\n"
        ";;;;;;;;;;;;;;\n"
        "\n"
        "960908;0004;QQ4SMALL;1;59;013;59001;2;;JN68TD;149;;;;\n"
        "960908;0015;QQ5LAST;1;599;014;599;088;;JN58TE;5;;;;\n"
        "[END;Generator 1.0]\n"
        "960908;0016;QQ6AFTER;1;59;015;59;001;;JN58TE;5;;;;\n";
    const std::vector<std::string> records = {
        firstRecord,
        "19960907;1407;QQ2CBA/P;599;2;579;11;;JO54VC;663;1;;;;",
        "19960907;1412;QQ9XY;59;3;59;27;;JN68TD;149;89;;;;",
        "19960907;1420;QQ5DEF;59;4;59;102;;JN48TD;149;269;;;;",
        // JO40 at its square's centre, 9 E 50.5 N: 323.4 km at 325 degrees.
        "19960907;1431;QQ3MM/M;55;5;53;8;;JO40;324;325;;;;",
        "19960907;1438;QQ4KL;59;0;59;0;;JN59TD;112;0;;;;",
        "19960907;1515;QQ1ABC;59;8;59;16;;JO40XP;303;337;;;;",
        "19960908;0015;QQ5LAST;599;14;599;88;;JN58TE;5;0;;;;",
    };
    const EdiRun run = convert(log);
    EXPECT_EQ(run.exitStatus, 0);
    std::string target = targetHeader('C');
    for (const std::string& record : records) {
        target += record + "\r\n";
    }
    EXPECT_EQ(run.target, target);
    EXPECT_EQ(run.transcript,
              "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;N;N;\n" + records[0] +
                  "\n"
                  "960907;1407;QQ2CBA/P;2;599;002;579;011/;;JO54VC;663;;;\n" +
                  records[1] +
                  "\n"
                  " 960907 ; 1412 ; qq9xy ;1; 59 ; 003 ; 59 ; 027 ;; jn68td ;149;;;;;x\n" +
                  records[2] +
                  "\n"
                  "960907;1420;QQ5DEF;1;59004;;59102;;;JN48TD;149;;;;\n" +
                  records[3] +
                  "\n"
                  "960907;1431;QQ3MM/M;1;55;005;53;008;;JO40;0;;;;\n" +
                  records[4] +
                  "\n"
                  "Fehler: Locator mit 4 Zeichen, genommen wird die Mitte des Mittelfelds\n"
                  "960907;1438;QQ4KL;1;59;;59;;;JN59TD;112;;;;\n" +
                  records[5] +
                  "\n"
                  "960907;1502;ERROR;1;59;007;59;213;;IN98FD;976;;;;\n"
                  "Fehler: call ERROR, QSO irrtümlich geloggt\n"
                  "960907;1515;QQ1ABC;1;59;008;59;016;;JO40XP;303;;;;D\n" +
                  records[6] +
                  "\n"
                  "Fehler: QSO im Log als doppelt markiert (D)\n"
                  "960908;0004;QQ4SMALL;1;59;013;59001;2;;JN68TD;149;;;;\n"
                  "Fehler: kein rst+Nr. erhalten gefunden\n"
                  "960908;0015;QQ5LAST;1;599;014;599;088;;JN58TE;5;;;;\n" +
                  records[7] + "\n" + endLines(8, 4));
    EXPECT_EQ(run.errors, "");
}

TEST(EdiSession, EachFailingFieldGivesItsOneLine)
{
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {"960907;1403;QQ1ABC;1;59;001;59;003", "Fehler: weniger als 10 Felder"},
        {"96097;1403;QQ1ABC;1;59;001;59;003;;JO40XP;1;;;;", "Fehler: Datum nicht gültig"},
        {"960907;14:03;QQ1ABC;1;59;001;59;003;;JO40XP;1;;;;", "Fehler: UTC nicht gefunden"},
        {"960907;1403; ;1;59;001;59;003;;JO40XP;1;;;;", "Fehler: kein call gefunden"},
        {"960907;1403;QQ1ABC;1;59001;1;59;003;;JO40XP;1;;;;",
         "Fehler: kein rst+Nr. gegeben gefunden"},
        {"960907;1403;QQ1ABC;1;59;001;59;003;;;1;;;;", "Fehler: keinen Locator gefunden"},
        {"960907;1403;QQ1\x01"
         "ABC;1;59;001;59;003;;JO40XP;1;;;;",
         "Fehler: Feld mit Steuerzeichen, QSO nicht übernommen"},
        {"960907;1403;QQ1ABCDEFGHIJKLMNOP;1;59;001;59;003;;JO40XP;1;;;;",
         "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht übernommen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const EdiRun run = convert(ediHeader + "[QSORecords;1]\r\n" + c.record + "\r\n");
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.target, targetHeader('C'));
        EXPECT_NE(run.transcript.find(std::string("\n") + c.message + "\n" + endLines(0, 1)),
                  std::string::npos)
            << run.transcript;
    }
}

TEST(EdiSession, AHeaderWithoutCallLocatorOrRecordsGivesNoTarget)
{
    const struct {
        std::string log;
        const char* message;
    } cases[] = {
        {"[REG1TEST;1]\r\nPWWLo=JN58TD\r\n[QSORecords;1]\r\n" + firstContact + "\r\n",
         "Fehler: EDI-Kopf ohne PCall"},
        {"[REG1TEST;1]\r\nPCall=QQ0QQQ/P\r\nPWWLo=\r\n[QSORecords;1]\r\n" + firstContact + "\r\n",
         "Fehler: EDI-Kopf ohne PWWLo"},
        {"[REG1TEST;1]\r\nPCall=QQ0QQQ/P\r\nPWWLo=JN58TD\r\n" + firstContact + "\r\n",
         "Fehler: EDI-Kopf ohne [QSORecords"},
        {"[REG1TEST;1]\r\n", "Fehler: EDI-Kopf ohne PCall, PWWLo und [QSORecords"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const EdiRun run = convert(c.log);
        EXPECT_EQ(run.exitStatus, 5);
        EXPECT_FALSE(run.targetExists);
        EXPECT_EQ(run.transcript, std::string(c.message) +
                                      "\n"
                                      "Datei day.edi zu Ende\n"
                                      "Fehler: keine Kopfzeile gefunden, nichts konvertiert\n"
                                      "0 Datensätze geschrieben, 2 Fehlermeldungen\n"
                                      "\nEnde des Programms\n");
        EXPECT_EQ(run.errors, "meridox: day.edi: keine Kopfzeile gefunden\n");
    }
}

TEST(EdiSession, ADifferingRecordCountIsNamedAndFewerEndWithStatus4)
{
    const std::string records = firstContact + "\r\n;;;;;;;;;;;;;;\r\n\r\n";
    const EdiRun fewer = convert(ediHeader + "[QSORecords;3]\r\n" + records + "[END;x]\r\n");
    EXPECT_EQ(fewer.exitStatus, 4);
    EXPECT_EQ(fewer.target, targetHeader('C') + firstRecord + "\r\n");
    EXPECT_TRUE(
        fewer.transcript.ends_with("Fehler: 3 QSO-Zeilen angegeben, 2 gefunden\n" + endLines(1, 1)))
        << fewer.transcript;
    EXPECT_EQ(fewer.errors, "meridox: day.edi: 3 QSO-Zeilen angegeben, 2 gefunden\n");

    const EdiRun more = convert(ediHeader + "[QSORecords;1]\r\n" + records);
    EXPECT_EQ(more.exitStatus, 0);
    EXPECT_TRUE(
        more.transcript.ends_with("Fehler: 1 QSO-Zeilen angegeben, 2 gefunden\n" + endLines(1, 1)))
        << more.transcript;
    EXPECT_EQ(more.errors, "");

    const EdiRun same = convert(ediHeader + "[QSORecords;2]\r\n" + records);
    EXPECT_EQ(same.exitStatus, 0);
    EXPECT_TRUE(same.transcript.ends_with(endLines(1, 0))) << same.transcript;

    // A record line too long to take has its own line and is one of the records.
    const EdiRun tooLong = convert(ediHeader + "[QSORecords;3]\r\n" + records + firstContact +
                                   std::string(40000, 'x') + "\r\n");
    EXPECT_EQ(tooLong.exitStatus, 0);
    EXPECT_TRUE(tooLong.transcript.ends_with(
        "Fehler: Eintrag mit mehr als 32750 Zeichen übersprungen\n" + endLines(1, 1)))
        << tooLong.transcript;
    EXPECT_EQ(tooLong.errors, "");
}

TEST(EdiSession, TheCountIsDigitsOfAnyLengthOrCannotBeRead)
{
    const std::string records = firstContact + "\r\n" + firstContact + "\r\n";
    const struct {
        const char* count;
        const char* line;  // after the records, "" for none
        int exitStatus;
    } cases[] = {
        {"2", "", 0},
        {"0000000002", "", 0},
        {"0000000005", "Fehler: 5 QSO-Zeilen angegeben, 2 gefunden", 4},
        {"1000000000", "Fehler: 1000000000 QSO-Zeilen angegeben, 2 gefunden", 4},
        {"9223372036854775808", "Fehler: 9223372036854775808 QSO-Zeilen angegeben, 2 gefunden", 4},
        {"1", "Fehler: 1 QSO-Zeilen angegeben, 2 gefunden", 0},
        {"abc", "Fehler: Zahl der QSO-Zeilen in [QSORecords nicht lesbar, 2 gefunden", 0},
        {"-1", "Fehler: Zahl der QSO-Zeilen in [QSORecords nicht lesbar, 2 gefunden", 0},
        {"", "Fehler: Zahl der QSO-Zeilen in [QSORecords nicht lesbar, 2 gefunden", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const EdiRun run = convert(ediHeader + "[QSORecords;" + c.count + "]\r\n" + records, "",
                                   {"-q", "-g", "C"});
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        const std::string line = *c.line == '\0' ? "" : std::string(c.line) + "\n";
        EXPECT_EQ(run.transcript, line + "2 Datensätze geschrieben, " +
                                      (*c.line == '\0' ? "0 Fehlermeldungen" : "1 Fehlermeldung") +
                                      "\n");
    }
    // No count at all is the same as one that cannot be read.
    const EdiRun none = convert(ediHeader + "[QSORecords]\r\n" + records, "", {"-q", "-g", "C"});
    EXPECT_EQ(none.transcript,
              "Fehler: Zahl der QSO-Zeilen in [QSORecords nicht lesbar, 2 gefunden\n"
              "2 Datensätze geschrieben, 1 Fehlermeldung\n");
}

TEST(EdiSession, TheMisspeltIdentifierIsTakenAndNamed)
{
    std::string header = ediHeader;
    header.replace(0, 12, "[regitest;1]");
    header.replace(header.find("PBand=144 MHz"), 13, "PBand=432 MHz");
    const std::string log = header + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    const EdiRun run = convert(log, "", {"-q", "-g", "C"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.target, targetHeader('C') + firstRecord + "\r\n");
    EXPECT_EQ(run.transcript,
              "Fehler: Kennung [REGITEST; falsch geschrieben, gelesen als [REG1TEST;\n"
              "Fehler: PBand 432 MHz ist Wertungsgruppe E, geschrieben wird C\n"
              "1 Datensatz geschrieben, 2 Fehlermeldungen\n");

    // The batch takes it too.
    const TempDirectory dir;
    writeFile(dir.file("uhf.edi"), log);
    const auto batch = runProgram({"-q", "uhf.edi"}, "", dir.path());
    EXPECT_EQ(batch.exitStatus, 0) << batch.output;
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), targetHeader('E') + firstRecord + "\r\n");
}

TEST(EdiSession, FourCharacterLocatorsStandForTheirSquaresCentre)
{
    // A 50 MHz log of squares only; the distances are those between the
    // centres (JO40: 9 E 50.5 N), the bearings as the column rule gives them.
    const std::string log =
        "[REG1TEST;1]\r\nTDate=19960907;19960908\r\nPCall=QQ0QQQ/P\r\nPWWLo=JO40\r\n"
        "PBand=50 MHz\r\n[QSORecords;4]\r\n"
        "960907;1403;QQ1ABC;1;59;001;59;003;;JO41;0;;;;\r\n"
        "960907;1404;QQ2ABC;1;59;002;59;004;;JO50;0;;;;\r\n"
        "960907;1405;QQ3ABC;1;59;003;59;005;;jo40;0;;;;\r\n"
        "960907;1406;QQ4ABC;1;59;004;59;006;;JN58TD;0;;;;\r\n";
    const EdiRun run = convert(log, "", {"-q", "-g", "A"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::string header =
        "ZVDAT;2;Kontest Wertungsgr. A\r\n"
        "A;QQ0QQQ/P;JO40;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";
    EXPECT_EQ(run.target, header +
                              "19960907;1403;QQ1ABC;59;1;59;3;;JO41;112;0;;;;\r\n"
                              "19960907;1404;QQ2ABC;59;2;59;4;;JO50;142;89;;;;\r\n"
                              "19960907;1405;QQ3ABC;59;3;59;5;;JO40;0;180;;;;\r\n"
                              "19960907;1406;QQ4ABC;59;4;59;6;;JN58TD;324;143;;;;\r\n");
    // One line for the log, right after the header.
    EXPECT_EQ(run.transcript,
              "Fehler: Locator mit 4 Zeichen, genommen wird die Mitte des Mittelfelds\n"
              "4 Datensätze geschrieben, 1 Fehlermeldung\n");
}

TEST(EdiSession, TheIdentifierIsFoundBehindLongLines)
{
    const std::string log = ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    const std::string nineteen = [] {
        std::string lines;
        for (int k = 0; k < 19; ++k) {
            lines += "X-Note: " + std::string(3500, 'n') + "\r\n";
        }
        return lines;
    }();
    for (const std::string& before : {std::string(70000, 'x') + "\r\n", nineteen}) {
        SCOPED_TRACE(before.size());
        const EdiRun run = convert(before + log, "", {"-q", "-g", "C"});
        EXPECT_EQ(run.exitStatus, 0) << run.transcript;
        EXPECT_EQ(run.target, targetHeader('C') + firstRecord + "\r\n");
        const TempDirectory dir;
        writeFile(dir.file("day.edi"), before + log);
        const auto batch = runProgram({"-q", "day.edi"}, "", dir.path());
        EXPECT_EQ(batch.exitStatus, 0) << batch.output;
        EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), targetHeader('C') + firstRecord + "\r\n");
    }
}

TEST(EdiSession, AtTheLineLimitTheRecordCountIsStillChecked)
{
    // 200000 lines, the last pass the last line: six of header, the rest records.
    constexpr int records = 200000 - 6;
    std::string log =
        "[REG1TEST;1]\nTDate=19960907\nPCall=QQ0QQQ/P\nPWWLo=JN58TD\nPBand=144\n"
        "[QSORecords;" +
        std::to_string(records + 1) + "]\n";
    for (int k = 0; k < records; ++k) {
        log += "960907;1403;QQ1ABC;;59;1;59;3;;JO40XP\n";
    }
    const EdiRun run = convert(log, "", {"-q", "-g", "C"});
    EXPECT_EQ(run.exitStatus, 4);
    const std::string missing = std::to_string(records + 1) + " QSO-Zeilen angegeben, " +
                                std::to_string(records) + " gefunden";
    EXPECT_EQ(run.transcript, "Fehler: " + missing + "\n" + std::to_string(records) +
                                  " Datensätze geschrieben, 1 Fehlermeldung\n");
    EXPECT_EQ(run.errors, "meridox: day.edi: " + missing + "\n");
}

TEST(EdiSession, TheGroupFromPBandOrAsChosen)
{
    const auto withBand = [](const std::string& band) {
        std::string header = ediHeader;
        header.replace(header.find("PBand=144 MHz"), 13, band);
        return header + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    };
    const struct {
        const char* what;
        std::string log;
        std::string answer;
        std::vector<std::string> options;
        char letter;
        const char* message;  // empty: none
    } cases[] = {
        {"empty answer, 432 MHz", withBand("PBand=432 MHz"), "", {}, 'E', ""},
        {"empty answer, 1,3 GHz", withBand("pband=1,3 GHz"), "", {}, 'G', ""},
        {"typed answer",
         withBand("PBand=432 MHz"),
         "g",
         {},
         'G',
         "Fehler: PBand 432 MHz ist Wertungsgruppe E, geschrieben wird G"},
        {"-g",
         withBand("PBand=144 MHz"),
         "",
         {"-g", "E"},
         'E',
         "Fehler: PBand 144 MHz ist Wertungsgruppe C, geschrieben wird E"},
        {"no group",
         withBand("PBand=13cm"),
         "",
         {},
         'C',
         "Fehler: PBand 13cm nennt keine Wertungsgruppe, geschrieben wird C"},
        {"no PBand",
         withBand("PClub=none"),
         "",
         {},
         'C',
         "Fehler: kein PBand im EDI-Kopf, geschrieben wird C"},
        {"empty PBand, a later one passed over",
         withBand("PBand= \r\nPBand=432 MHz"),
         "",
         {},
         'C',
         "Fehler: kein PBand im EDI-Kopf, geschrieben wird C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EdiRun run = convert(c.log, c.answer, c.options);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.target, targetHeader(c.letter) + firstRecord + "\r\n");
        const std::string message = c.message;
        if (message.empty()) {
            EXPECT_EQ(run.transcript.find("Fehler: "), std::string::npos) << run.transcript;
        } else {
            // Right after the header is taken, before the first record.
            EXPECT_NE(run.transcript.find(message + "\n" + firstContact + "\n"), std::string::npos)
                << run.transcript;
        }
    }
}

TEST(EdiSession, LinesEndInCrLfLfOrCrAndTheEndMarkEndsThem)
{
    const std::string lines = ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    std::string crOnly;
    std::string lfOnly;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines.compare(at, 2, "\r\n") == 0) {
            crOnly += '\r';
            lfOnly += '\n';
            ++at;
        } else {
            crOnly += lines[at];
            lfOnly += lines[at];
        }
    }
    for (const std::string& log : {lines, crOnly, lfOnly, lines + "\x1a", lines + "\x1a\r\n"}) {
        const EdiRun run = convert(log);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.target, targetHeader('C') + firstRecord + "\r\n");
        EXPECT_EQ(run.transcript, firstContact + "\n" + firstRecord + "\n" + endLines(1, 0));
    }
    // Commas and quotes are bytes like any other.
    const EdiRun quoted =
        convert(ediHeader + "PClub=\"Club, of \"\r\n[QSORecords;1]\r\n" + firstContact + "\r\n");
    EXPECT_EQ(quoted.target, targetHeader('C') + firstRecord + "\r\n");
}

TEST(EdiSession, TheIdentifierDecidesNotTheName)
{
    // A column table named .edi is read as a column table.
    const TempDirectory dir;
    writeFile(dir.file("day.edi"),
              "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
              "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n");
    const auto run = runProgram({"-g", "C", "day.edi", "day.dat"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("day.dat")), targetHeader('C') + firstRecord + "\r\n");
    // An identifier after twenty other lines makes no EDI log.
    const EdiRun late =
        convert(std::string(20, '\n') + ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n");
    EXPECT_EQ(late.exitStatus, 5);
    EXPECT_NE(late.transcript.find("Fehler: Mein Rufzeichen nicht gefunden"), std::string::npos);
}

TEST(EdiSession, BatchNamesTheDataFileByTDateAndTakesPBandsLetter)
{
    const TempDirectory dir;
    ASSERT_EQ(::mkdir(dir.file("logs").c_str(), 0700), 0);
    std::string band432 = ediHeader;
    band432.replace(band432.find("PBand=144 MHz"), 13, "PBand=432MHz");
    writeFile(dir.file("logs/uhf.EDI"), band432 + "[QSORecords;1]\r\n" + firstContact + "\r\n");
    std::string noDate = ediHeader;
    noDate.replace(noDate.find("TDate=19960907;19960908"), 23, "TDate=960907");
    writeFile(dir.file("nodate.edi"), noDate + "[QSORecords;0]\r\n");
    std::string noGroup = ediHeader;
    noGroup.replace(noGroup.find("TDate=19960907"), 14, "TDate=19970101");
    noGroup.replace(noGroup.find("PBand=144 MHz"), 13, "PBand=28 MHz");
    writeFile(dir.file("hf.edi"), noGroup + "[QSORecords;0]\r\n");
    std::string noBand = ediHeader;
    noBand.replace(noBand.find("TDate=19960907"), 14, "TDate=19970202");
    noBand.erase(noBand.find("PBand=144 MHz\r\n"), 15);
    writeFile(dir.file("noband.edi"), noBand + "[QSORecords;0]\r\n");
    std::string emptyBand = ediHeader;
    emptyBand.replace(emptyBand.find("TDate=19960907"), 14, "TDate=19970303");
    emptyBand.replace(emptyBand.find("PBand=144 MHz"), 13, "PBand=\t");
    writeFile(dir.file("emptyband.edi"), emptyBand + "[QSORecords;0]\r\n");
    writeFile(dir.file("notes.edi"), "nothing\r\n");
    RunOptions options;
    options.captureError = true;
    const auto run = runProgram(
        {"-q", "logs/uhf.EDI", "nodate.edi", "hf.edi", "noband.edi", "emptyband.edi", "notes.edi"},
        "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(readFile(dir.file("logs/ZV960907.DAT")), targetHeader('E') + firstRecord + "\r\n");
    EXPECT_FALSE(fileExists(dir.file("ZV970101.DAT")));
    EXPECT_EQ(run.errorOutput,
              "meridox: nodate.edi: kein gültiges TDate, Name der Zorvikdatei unbekannt\n"
              "meridox: hf.edi: PBand 28 MHz ohne Zorvik-Buchstaben (-g gibt ihn an)\n"
              "meridox: noband.edi: PBand fehlt, ohne Zorvik-Buchstaben (-g gibt ihn an)\n"
              "meridox: emptyband.edi: PBand fehlt, ohne Zorvik-Buchstaben (-g gibt ihn an)\n"
              "meridox: notes.edi: kein EDI-Log ([REG1TEST; fehlt)\n");

    // -g gives the letter PBand does not.
    const auto chosen = runProgram({"-q", "-g", "A", "hf.edi"}, "", dir.path(), options);
    EXPECT_EQ(chosen.exitStatus, 0);
    EXPECT_NE(readFile(dir.file("ZV970101.DAT")).find("ZVDAT;2;Kontest Wertungsgr. A\r\n"),
              std::string::npos);
    EXPECT_NE(chosen.output.find("Fehler: PBand 28 MHz nennt keine Wertungsgruppe, geschrieben "
                                 "wird A\n"),
              std::string::npos)
        << chosen.output;
}

TEST(EdiSession, InTheBatchAnEdiNameThatIsNoFileIsNamedAsWhatItIs)
{
    const TempDirectory dir;
    ASSERT_EQ(::mkdir(dir.file("dir.edi").c_str(), 0700), 0);
    // Never opened: a pipe read to look into it would be lost to its conversion.
    ASSERT_EQ(::mkfifo(dir.file("pipe.edi").c_str(), 0600), 0);
    const struct {
        const char* log;
        const char* reason;
    } cases[] = {
        {"dir.edi", "ist ein Verzeichnis"},
        {"pipe.edi", "keine gewöhnliche Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        RunOptions options;
        options.captureError = true;
        const auto run = runProgram({c.log}, "", dir.path(), options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(run.output.starts_with(std::string(c.log) + " nicht lesbar (" + c.reason +
                                           "), nicht konvertiert\n"))
            << run.output;
        EXPECT_EQ(run.errorOutput, "meridox: " + std::string(c.log) + ": " + c.reason + "\n");
    }
}

TEST(EdiSession, InTheBatchTheContentDecidesNotTheName)
{
    // An EDI log named by the column rule gets its data file from TDate.
    const TempDirectory dir;
    std::string log = ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    log.replace(log.find("TDate=19960907"), 14, "TDate=20160507");
    writeFile(dir.file("07099601.log"), log);
    const auto run = runProgram({"-q", "07099601.log"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(fileExists(dir.file("ZV960907.DAT")));
    // 1996 lies nearer TDate's 2016 than 2096 does.
    EXPECT_EQ(readFile(dir.file("ZV160507.DAT")), targetHeader('C') + firstRecord + "\r\n");
}

TEST(EdiSession, UTF16TextIsRefusedAsEver)
{
    std::string utf16 = "\xff\xfe";
    for (const char c : ediHeader) {
        utf16 += c;
        utf16 += '\0';
    }
    const EdiRun run = convert(utf16);
    EXPECT_EQ(run.exitStatus, 5);
    EXPECT_FALSE(run.targetExists);
    EXPECT_NE(run.transcript.find("ist UTF-16-Text"), std::string::npos) << run.transcript;

    // Among many logs it is named as UTF-16 text too, not as a file without EDI.
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), utf16);
    writeFile(dir.file("next.edi"), ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n");
    RunOptions options;
    options.captureError = true;
    const auto batch = runProgram({"day.edi", "next.edi"}, "", dir.path(), options);
    EXPECT_EQ(batch.exitStatus, 5);
    EXPECT_TRUE(batch.output.starts_with(
        "Fehler: day.edi ist UTF-16-Text, bitte als CP437 speichern (iconv -f UTF-16 -t C\n"
        "P437)\n\nnext.edi wird in ZV960907.DAT konvertiert!\n"))
        << batch.output;
    EXPECT_EQ(batch.errorOutput, "meridox: day.edi: UTF-16-Text, nichts konvertiert\n");
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), targetHeader('C') + firstRecord + "\r\n");
}

TEST(EdiSession, UTF32TextIsRefusedInItsFourForms)
{
    const auto asUtf32 = [](const std::string& text, bool littleEndian) {
        std::string wide;
        for (const char c : text) {
            wide +=
                littleEndian ? std::string{c, '\0', '\0', '\0'} : std::string{'\0', '\0', '\0', c};
        }
        return wide;
    };
    const std::string log = ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    const struct {
        std::string text;
        const char* iconvName;
    } cases[] = {
        {std::string("\xff\xfe\0\0", 4) + asUtf32(log, true), "UTF-32"},
        {std::string("\0\0\xfe\xff", 4) + asUtf32(log, false), "UTF-32"},
        {asUtf32(log, true), "UTF-32LE"},
        {asUtf32(log, false), "UTF-32BE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconvName);
        const EdiRun run = convert(c.text, "", {"-q", "-g", "C"});
        EXPECT_EQ(run.exitStatus, 5);
        EXPECT_FALSE(run.targetExists);
        // The screen breaks the line at its 80 columns.
        std::string joined = run.transcript;
        std::erase(joined, '\n');
        EXPECT_EQ(joined, "Fehler: day.edi ist UTF-32-Text, bitte als CP437 speichern (iconv -f " +
                              std::string(c.iconvName) +
                              " -t CP437)0 Datensätze geschrieben, 1 Fehlermeldung");
        EXPECT_EQ(run.errors, "meridox: day.edi: UTF-32-Text, nichts konvertiert\n");
    }
}

TEST(EdiSession, AnEdiLogIsNeverATarget)
{
    const TempDirectory dir;
    const std::string edi = ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n";
    writeFile(dir.file("day.edi"), edi);
    writeFile(dir.file("a.txt"), edi);
    const auto run = runProgram({"-g", "C", "a.txt", "day.edi"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(readFile(dir.file("day.edi")), edi);
}

TEST(EdiSession, TheDialogueListsEdiLogsAndTakesTheirNameAsTyped)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), ediHeader + "[QSORecords;1]\r\n" + firstContact + "\r\n");
    writeFile(dir.file("07099601.log"), "");
    writeFile(dir.file("notes.txt"), "");
    // Enter at help, the current directory, source, target, empty group.
    const auto run = runProgram({}, "\n\nday.edi\nZV960907\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("07099601.log      day     .edi      \n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("notes"), std::string::npos);
    EXPECT_NE(run.output.find("Gelesen wird von    day.edi\n"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), targetHeader('C') + firstRecord + "\r\n");
}

}  // namespace
}  // namespace meridox
