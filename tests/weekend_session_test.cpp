// A contest weekend as a user converts it: every band its own data file, the
// group from the log, standard input and output, the dialogue's EDI names.
#include <sys/stat.h>
#include <unistd.h>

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

const std::string record = "20160507;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n";
const std::string columnRecord = "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n";

// As a contest logger writes it: the band's log of the weekend.
std::string ediLog(const std::string& band)
{
    return "[REG1TEST;1]\r\nTName=Weekend\r\nTDate=20160507;20160508\r\nPCall=QQ0QQQ/P\r\n"
           "PWWLo=JN58TD\r\n" +
           (band.empty() ? std::string() : "PBand=" + band + "\r\n") +
           "[Remarks]\r\n[QSORecords;1]\r\n160507;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;;;\r\n"
           "[END;Logger 1.0]\r\n";
}

std::string columnLog(const std::string& groupLabel)
{
    return "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   " + groupLabel +
           "\r\n07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n";
}

std::string header(char letter)
{
    const std::string group(1, letter);
    return "ZVDAT;2;Kontest Wertungsgr. " + group + "\r\n" + group +
           ";QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";
}

RunOptions withError()
{
    RunOptions options;
    options.captureError = true;
    return options;
}

std::string summary(const std::string& log, const std::string& dataFile)
{
    return log + " -> " + dataFile + ": 1 Datensatz geschrieben, 0 Fehlermeldungen\n";
}

TEST(WeekendSession, EveryDayAndGroupItsOwnDataFile)
{
    const TempDirectory dir;
    writeFile(dir.file("vhf.edi"), ediLog("144 MHz"));
    writeFile(dir.file("uhf.edi"), ediLog("432 MHz"));
    writeFile(dir.file("23cm.edi"), ediLog("1,3 GHz"));
    writeFile(dir.file("07099601.log"), columnLog("Wertungsgruppe: 1"));
    writeFile(dir.file("07099603.log"), columnLog("Wertungsgruppe: 3"));
    const std::vector<std::string> logs = {"vhf.edi", "uhf.edi", "23cm.edi", "07099601.log",
                                           "07099603.log"};
    const struct {
        const char* log;
        const char* dataFile;
        char group;
        const std::string& record;
    } expected[] = {
        {"vhf.edi", "ZV160507.DAT", 'C', record},
        {"uhf.edi", "ZV160507E.DAT", 'E', record},
        {"23cm.edi", "ZV160507G.DAT", 'G', record},
        {"07099601.log", "ZV960907.DAT", 'C', columnRecord},
        {"07099603.log", "ZV960907E.DAT", 'E', columnRecord},
    };
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), logs.begin(), logs.end());
    const auto run = runProgram(arguments, "", dir.path(), withError());
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errorOutput;
    std::string summaries;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.log);
        EXPECT_EQ(readFile(dir.file(e.dataFile)), header(e.group) + e.record);
        summaries += summary(e.log, e.dataFile);
    }
    EXPECT_EQ(run.output, summaries);
    EXPECT_EQ(run.errorOutput, "");

    // Again: every data file is there, each holding its own group.
    const auto again = runProgram(arguments, "", dir.path(), withError());
    EXPECT_EQ(again.exitStatus, 1);
    std::string refusals;
    for (const auto& e : expected) {
        refusals += "meridox: " + std::string(e.log) + ": " + e.dataFile +
                    " gibt es schon, nicht konvertiert (-f ersetzt es)\n";
    }
    EXPECT_EQ(again.errorOutput, refusals);

    // -f replaces each under the same name, and makes no other.
    writeFile(dir.file("uhf.edi"), ediLog("435 MHz"));
    arguments.insert(arguments.begin(), "-f");
    const auto forced = runProgram(arguments, "", dir.path(), withError());
    EXPECT_EQ(forced.exitStatus, 0) << forced.errorOutput;
    EXPECT_EQ(forced.output, summaries);
    EXPECT_FALSE(fileExists(dir.file("ZV160507EE.DAT")));
}

TEST(WeekendSession, AnExistingDataFileOfAnotherGroupIsKept)
{
    const TempDirectory dir;
    writeFile(dir.file("ZV160507.DAT"), header('C') + record);
    writeFile(dir.file("uhf.edi"), ediLog("432 MHz"));
    const auto run = runProgram({"-q", "uhf.edi"}, "", dir.path(), withError());
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(run.output, summary("uhf.edi", "ZV160507E.DAT"));
    EXPECT_EQ(readFile(dir.file("ZV160507.DAT")), header('C') + record);
    EXPECT_EQ(readFile(dir.file("ZV160507E.DAT")), header('E') + record);
    // One that holds no data file's header is the day's as before.
    writeFile(dir.file("ZV160507.DAT"), "old data\r\n");
    writeFile(dir.file("vhf.edi"), ediLog("144 MHz"));
    const auto kept = runProgram({"-q", "vhf.edi"}, "", dir.path(), withError());
    EXPECT_EQ(kept.exitStatus, 1);
    EXPECT_EQ(readFile(dir.file("ZV160507.DAT")), "old data\r\n");
}

TEST(WeekendSession, GroupAutoTakesTheGroupTheLogNames)
{
    const struct {
        const char* what;
        const char* log;
        std::string text;
        char group;  // '\0': refused
        const char* reason;
    } cases[] = {
        {"PBand", "uhf.edi", ediLog("432 MHz"), 'E', ""},
        {"the name's ww before its header", "07099603.log", columnLog("Wertungsgruppe: 1"), 'E',
         ""},
        {"the header's Wertungsgruppe", "plain.log", columnLog("Wertungsgruppe: 5"), 'G', ""},
        {"no PBand", "none.edi", ediLog(""), '\0',
         "PBand fehlt, ohne Zorvik-Buchstaben (-g gibt ihn an)"},
        {"a PBand of no group", "odd.edi", ediLog("7 MHz"), '\0',
         "PBand 7 MHz ohne Zorvik-Buchstaben (-g gibt ihn an)"},
        {"a ww of no group", "07099621.log", columnLog("Wertungsgruppe: 1"), '\0',
         "Wertungsgruppe 21 ohne Zorvik-Buchstaben (-g gibt ihn an)"},
        {"no group at all", "plain.log", columnLog("Gruppe: 1"), '\0',
         "nennt keine Wertungsgruppe (-g gibt sie an)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory dir;
        writeFile(dir.file(c.log), c.text);
        const auto run =
            runProgram({"-q", "-g", "auto", c.log, "out.dat"}, "", dir.path(), withError());
        if (c.group == '\0') {
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.errorOutput, "meridox: " + std::string(c.log) + ": " + c.reason + "\n");
            EXPECT_FALSE(fileExists(dir.file("out.dat")));
        } else {
            EXPECT_EQ(run.exitStatus, 0) << run.output << run.errorOutput;
            EXPECT_EQ(readFile(dir.file("out.dat")),
                      header(c.group) + (c.text.starts_with("[") ? record : columnRecord));
        }
    }
}

TEST(WeekendSession, ALogThatNamesNoGroupIsToldOnTheScreenToo)
{
    const TempDirectory dir;
    writeFile(dir.file("plain.log"), columnLog("Gruppe: 1"));
    const auto run = runProgram({"-g", "auto", "plain.log", "out.dat"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.output.ends_with(
        "\n\nplain.log nennt keine Wertungsgruppe, nicht konvertiert (-g)\n\nEnde des Programms\n"))
        << run.output;
}

TEST(WeekendSession, MinusIsStandardInputAndStandardOutput)
{
    const TempDirectory dir;
    writeFile(dir.file("day.edi"), ediLog("432 MHz"));
    const auto shell = [&dir](const std::string& command) {
        return testing::runShell(dir.path(), command);
    };
    // The data file alone on standard output, the screen on standard error.
    EXPECT_EQ(shell("$M -g auto - - < day.edi > day.dat 2> screen"), 0);
    EXPECT_EQ(readFile(dir.file("day.dat")), header('E') + record);
    const std::string screen = readFile(dir.file("screen"));
    EXPECT_NE(screen.find("- wird in - konvertiert!\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("1 Datensatz geschrieben, 0 Fehlermeldungen\n"), std::string::npos);

    EXPECT_EQ(shell("cat day.edi | $M -q -g C - piped.dat > out 2> err"), 0);
    EXPECT_EQ(readFile(dir.file("piped.dat")), header('C') + record);
    EXPECT_EQ(readFile(dir.file("out")),
              "Fehler: PBand 432 MHz ist Wertungsgruppe E, geschrieben wird C\n"
              "1 Datensatz geschrieben, 1 Fehlermeldung\n");

    EXPECT_EQ(shell("$M -q -g E day.edi - > stdout.dat 2> err"), 0);
    EXPECT_EQ(readFile(dir.file("stdout.dat")), header('E') + record);
    EXPECT_EQ(readFile(dir.file("err")), "1 Datensatz geschrieben, 0 Fehlermeldungen\n");

    // Without -g the keys would have to come from the log's own stream.
    EXPECT_EQ(shell("$M - refused.dat < day.edi > out 2> err"), 64);
    EXPECT_EQ(readFile(dir.file("err")),
              "meridox: -: Standardeingabe als Quelle nur mit -g (Hilfe: meridox --help)\n");
    EXPECT_EQ(readFile(dir.file("out")), "");
    EXPECT_FALSE(fileExists(dir.file("refused.dat")));
}

TEST(WeekendSession, TheDialogueTakesAnEdiLogTypedWithoutItsExtension)
{
    const TempDirectory dir;
    writeFile(dir.file("Week.EDI"), ediLog("432 MHz"));
    // Enter at help, a refused character at the directory prompt, the
    // current directory, the name without extension, target, empty group.
    const auto run = runProgram({}, "\n\xe2\x82\xac\n\nweek\nZV160507\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Gelesen wird von    week.edi\n"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(dir.file("ZV160507.DAT")), header('E') + record);
    // The refused answer brings the whole question back.
    const std::string question = "Pfad angeben z.B.: " + dir.path() + "/ ? ";
    const std::size_t first = run.output.find(question);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bitte neu eingeben\n" + question, first), std::string::npos)
        << run.output;
    // A .LOG of the same name comes first.
    writeFile(dir.file("week.LOG"), columnLog("Wertungsgruppe: 1"));
    const auto log = runProgram({}, "\n\nweek\nother\n\n", dir.path());
    EXPECT_NE(log.output.find("Gelesen wird von    week.LOG\n"), std::string::npos) << log.output;
}

TEST(WeekendSession, TheTrueReason)
{
    const TempDirectory dir;
    ASSERT_EQ(::symlink("/proc/self/mem", dir.file("mem.edi").c_str()), 0);
    const auto look = runProgram({"mem.edi"}, "", dir.path(), withError());
    EXPECT_EQ(look.exitStatus, 1);
    EXPECT_EQ(look.errorOutput, "meridox: mem.edi: Ein-/Ausgabefehler\n");

    writeFile(dir.file("07099601.log"), columnLog("Wertungsgruppe: 1"));
    const auto proc =
        runProgram({"-q", "-g", "C", "07099601.log", "/proc/new.dat"}, "", dir.path(), withError());
    EXPECT_EQ(proc.exitStatus, 1);
    EXPECT_EQ(proc.errorOutput, "meridox: /proc/new.dat: nicht gefunden\n");
    const auto missing =
        runProgram({"-q", "-g", "C", "07099601.log", "no/new.dat"}, "", dir.path(), withError());
    EXPECT_EQ(missing.errorOutput, "meridox: no/new.dat: Verzeichnis nicht gefunden\n");
}

}  // namespace
}  // namespace meridox
