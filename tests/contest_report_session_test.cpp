// The contest robot's view (-r) and map (--map) through the real program:
// the view after each log's summary, the map beside its data file, and the
// data file as it is without them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"
#include "support/xml_check.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::occurrences;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::sampleLog;
using testing::sampleTarget;
using testing::TempDirectory;
using testing::writeFile;
using testing::XmlCheck;

// The view of the shipped sample: its km column as the log's own points.
const std::string sampleView =
    "Wertung nach IARU-Regel: 11 QSO, 3783 Punkte, 0 doppelt, 0 ohne Locator\n"
    "ODX: QQ7RST JO59SO 1274 km\n"
    "07.09.1996 14:03 QQ1ABC: im Log 325, Regel 304\n";

std::string ediLog(const std::string& band, const std::string& claims,
                   const std::vector<std::string>& records)
{
    std::string log =
        "[REG1TEST;1]\r\nTDate=19960907;19960908\r\nPCall=QQ0QQQ/P\r\n"
        "PWWLo=JN58TD\r\nPBand=" +
        band + "\r\n" + claims + "[QSORecords;" + std::to_string(records.size()) + "]\r\n";
    for (const std::string& record : records) {
        log += record + "\r\n";
    }
    return log + "[END;test]\r\n";
}

// A log as a contester's logger leaves it: a duplicate marked and one not,
// a mark on a first contact, a four-character locator, a locator with its
// digits turned, one in small letters, and header claims the rule does not
// give.
const std::string flawedEdiLog =
    ediLog("144 MHz", "CQSOs=7;1\r\nCQSOP=9999\r\nCODXC=QQ1ABC;JO40XP;303\r\n",
           {
               "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;304;;;;",
               "960907;1405;QQ1ABC;1;59;002;59;004;;JO40XP;0;;;;D",
               "960907;1410;QQ2CBA;1;59;003;59;005;;JN68;149;;;;",
               "960907;1412;QQ3MM;1;59;004;59;006;;JO04XP;304;;;;",
               "960907;1415;QQ4KL;1;59;005;59;007;;JN59TD;112;;;;D",
               "960907;1418;QQ2CBA;1;59;006;59;008;;JN68TD;149;;;;",
               "960907;1420;QQ5DEF;1;59;007;59;009;;jn57td;112;;;;",
               "960907;1422;QQ6GH;1;59;008;59;010;;IN98FD;976;;;;",
               "960907;1424;QQ7RST;1;59;009;59;011;;JO59SO;1275;;;;",
               "960907;1426;QQ8ZZ;1;59;010;59;012;;JN57TD;112;;;;",
               "960907;1428;QQ9XY;1;59;011;59;013;;JN68TD;149;;;;",
               "960907;1430;QQ1ABC/P;1;59;012;59;014;;JO40XP;304;;;;",
           });

struct ReportRun {
    std::string output;
    std::string errors;
    int exitStatus;
};

ReportRun run(const TempDirectory& dir, const std::vector<std::string>& arguments)
{
    RunOptions options;
    options.captureError = true;
    const auto result = runProgram(arguments, "", dir.path(), options);
    return {result.output, result.errorOutput, result.exitStatus};
}

// What follows the summary line that begins with summaryStart.
std::string afterSummary(const std::string& output, const std::string& summaryStart)
{
    const std::size_t at = output.find(summaryStart);
    if (at == std::string::npos) {
        return "no summary in: " + output;
    }
    return output.substr(output.find('\n', at) + 1);
}

TEST(ContestReportSession, TheSampleLogsViewFollowsItsSummaryAlsoUnderQuiet)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    const auto quiet = run(dir, {"-q", "-r", "-g", "C", "07099601.log", "ZV960907.DAT"});
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(afterSummary(quiet.output, "11 Datens\xc3\xa4tze geschrieben, 3 Fehlermeldungen"),
              sampleView);
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTarget);

    const auto shown = run(dir, {"--report", "-g", "C", "07099601.log", "ZV960907.DAT"});
    EXPECT_EQ(afterSummary(shown.output, "11 Datens\xc3\xa4tze geschrieben"),
              sampleView + "\nEnde des Programms\n");
    EXPECT_FALSE(fileExists(dir.file("ZV960907.svg")));

    // The group left to the log changes nothing of the view.
    const auto ownGroup = run(dir, {"-q", "-r", "-g", "auto", "07099601.log", "ZV960907.DAT"});
    EXPECT_EQ(afterSummary(ownGroup.output, "11 Datens\xc3\xa4tze geschrieben, 3 Fehlermeldungen"),
              sampleView);
}

TEST(ContestReportSession, AnEdiLogsDuplicatesLocatorsAndClaimsAreNamed)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), flawedEdiLog);
    const auto plain = run(dir, {"-q", "-g", "C", "day.edi", "plain.dat"});
    const auto reported = run(dir, {"-q", "-r", "-g", "C", "day.edi", "reported.dat"});
    EXPECT_EQ(reported.exitStatus, plain.exitStatus);
    EXPECT_EQ(readFile(dir.file("reported.dat")), readFile(dir.file("plain.dat")));
    EXPECT_EQ(afterSummary(reported.output, " geschrieben, "),
              "Wertung nach IARU-Regel: 9 QSO, 4327 Punkte, 2 doppelt, 1 ohne Locator\n"
              "ODX: QQ7RST JO59SO 1274 km\n"
              "CQSOs im Kopf 7, nach IARU-Regel 9\n"
              "CQSOP im Kopf 9999, nach IARU-Regel 4327\n"
              "CODXC im Kopf QQ1ABC;JO40XP;303, nach IARU-Regel QQ7RST;JO59SO;1274\n"
              "07.09.1996 14:10 QQ2CBA: im Log 149, Regel 110, Locator vierstellig\n"
              "07.09.1996 14:12 QQ3MM: im Log 304, Regel 985, vertauscht? JO40XP: 304\n"
              "07.09.1996 14:15 QQ4KL: D im Log, nach Regel nicht doppelt\n"
              "07.09.1996 14:18 QQ2CBA: doppelt nach Regel, ohne D im Log\n"
              "07.09.1996 14:20 QQ5DEF: im Log 112, Regel 0, Locator in Kleinbuchstaben\n");
    EXPECT_EQ(plain.output.find("Wertung"), std::string::npos);
}

// A 50 MHz log that scores 1 a contact: one line, not one for each contact.
TEST(ContestReportSession, ALogThatDoesNotScoreByDistanceGetsOneLine)
{
    const TempDirectory dir;
    writeFile(dir.file("six.edi"), ediLog("50 MHz", "",
                                          {"960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;1;;;;",
                                           "960907;1405;QQ2CBA;1;59;002;59;004;;JN59TD;1;;;;",
                                           "960907;1407;QQ3MM;1;59;003;59;005;;JN58TD;1;;;;"}));
    const auto result = run(dir, {"-q", "-r", "-g", "A", "six.edi", "six.dat"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(afterSummary(result.output, "3 Datens\xc3\xa4tze geschrieben"),
              "Wertung nach IARU-Regel: 3 QSO, 417 Punkte, 0 doppelt, 0 ohne Locator\n"
              "ODX: QQ1ABC JO40XP 303 km\n"
              "Log wertet nicht nach Entfernung: 2 von 3 QSO weichen um mehr als 1 ab\n");
}

TEST(ContestReportSession, TheBatchShowsEachLogsViewAfterItsSummary)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    std::string later = flawedEdiLog;
    later.replace(later.find("TDate=19960907;19960908"), 23, "TDate=19970101");
    for (std::size_t at = later.find("\n960907;"); at != std::string::npos;
         at = later.find("\n960907;", at)) {
        later.replace(at + 1, 6, "970101");
    }
    writeFile(dir.file("later.edi"), later);
    const auto result = run(dir, {"-q", "-r", "07099601.log", "later.edi"});
    EXPECT_EQ(result.exitStatus, 0);
    const std::string first =
        afterSummary(result.output, "07099601.log -> ZV960907.DAT: 11 Datens");
    EXPECT_EQ(first.substr(0, sampleView.size()), sampleView);
    const std::string second = afterSummary(result.output, "later.edi -> ZV970101.DAT: 12 Datens");
    EXPECT_EQ(second.substr(0, second.find('\n')),
              "Wertung nach IARU-Regel: 9 QSO, 4327 Punkte, 2 doppelt, 1 ohne Locator");
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTarget);
}

TEST(ContestReportSession, TheMapLiesBesideTheDataFileWithADotForEachValidContact)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    writeFile(dir.file("day.edi"), flawedEdiLog);
    const auto sample = run(dir, {"-q", "--map", "-g", "C", "07099601.log", "ZV960907.DAT"});
    EXPECT_EQ(sample.exitStatus, 0);
    EXPECT_EQ(sample.output.find("Wertung"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTarget);
    const std::string map = readFile(dir.file("ZV960907.svg"));
    EXPECT_EQ(XmlCheck(map).fault(), "");
    EXPECT_EQ(occurrences(map, "<circle class=\"qso\""), 11U);
    EXPECT_NE(map.find(">ODX QQ7RST 1274 km</text>"), std::string::npos);
    EXPECT_NE(map.find("QQ0QQQ/P \xc2\xb7 JN58TD \xc2\xb7 Gruppe C \xc2\xb7 07.09.1996"),
              std::string::npos);

    // Neither duplicates nor contacts without a usable locator are drawn.
    EXPECT_EQ(run(dir, {"-q", "-r", "--map", "-g", "C", "day.edi", "day.dat"}).exitStatus, 0);
    const std::string edi = readFile(dir.file("day.svg"));
    EXPECT_EQ(XmlCheck(edi).fault(), "");
    EXPECT_EQ(occurrences(edi, "<circle class=\"qso\""), 9U);
    EXPECT_EQ(edi.find("QQ5DEF"), std::string::npos);
}

TEST(ContestReportSession, AMapWithoutAFileOrThatCannotBeWrittenIsRefused)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    const auto dash = run(dir, {"--map", "-g", "C", "07099601.log", "-"});
    EXPECT_EQ(dash.exitStatus, 64);
    EXPECT_EQ(dash.errors,
              "meridox: -: --map braucht eine Zorvikdatei als Ziel (Hilfe: meridox --help)\n");
    EXPECT_EQ(dash.output, "");

    ASSERT_EQ(::mkdir(dir.file("ZV960907.svg").c_str(), 0700), 0);
    const auto blocked = run(dir, {"-q", "--map", "-g", "C", "07099601.log", "ZV960907.DAT"});
    EXPECT_EQ(blocked.exitStatus, 1);
    EXPECT_EQ(blocked.errors, "meridox: ZV960907.svg: ist ein Verzeichnis\n");
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTarget);
}

}  // namespace
}  // namespace meridox
