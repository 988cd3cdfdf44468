// The real program as a new user on Linux meets it in the first hour: logs
// with LF line ends, shell-expanded names, long names, special keys in a
// name, two runs on one target, files that are no log, bad locators, a stray
// quote. Each either works or fails loudly, and nothing is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::examples;
using testing::fileExists;
using testing::headerLine;
using testing::readFile;
using testing::runProgram;
using testing::sampleLog;
using testing::sampleTarget;
using testing::targetHeader;
using testing::TempDirectory;
using testing::theEnd;
using testing::writeFile;

namespace fs = std::filesystem;

std::string withoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The screen breaks a long line at 80 columns; this joins it again.
std::string unwrapped(std::string output)
{
    output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());
    return output;
}

std::vector<std::string> entriesOf(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// `tr -d '\r' <07099601.log >lf.log; printf '\nC\n' | meridox lf.log lf.dat`
TEST(SafeRunSession, LogWithLfLineEndsConvertsAsItsCrLfForm)
{
    const TempDirectory dir;
    writeFile(dir.file("crlf.log"), sampleLog);
    writeFile(dir.file("lf.log"), withoutCarriageReturns(sampleLog));
    const auto crlf = runProgram({"crlf.log", "crlf.dat"}, "\nC\n", dir.path());
    const auto lf = runProgram({"lf.log", "lf.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(lf.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("lf.dat")), sampleTarget);
    std::string expected = crlf.output;
    for (auto at = expected.find("crlf."); at != std::string::npos;
         at = expected.find("crlf.", at)) {
        expected.erase(at, 2);
    }
    EXPECT_EQ(lf.output, expected);

    // A log of 200 KB is no single over-long item.
    std::string big;
    std::string bigCrLf;
    while (big.size() < 200000) {
        big += withoutCarriageReturns(sampleLog);
        bigCrLf += sampleLog;
    }
    writeFile(dir.file("big.log"), big);
    writeFile(dir.file("bigcrlf.log"), bigCrLf);
    const auto bigRun = runProgram({"big.log", "big.dat"}, "\nC\n", dir.path());
    const auto bigCrLfRun = runProgram({"bigcrlf.log", "bigcrlf.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(bigRun.exitStatus, 0);
    EXPECT_EQ(bigRun.output.find("32750"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("big.dat")), readFile(dir.file("bigcrlf.dat")));
    EXPECT_GT(readFile(dir.file("big.dat")).size(), 50000U);
}

// `meridox *.log` with a.log and b.log, then with a.log, b.log and c.log.
TEST(SafeRunSession, ShellExpandedLogsAreNeverOverwritten)
{
    const TempDirectory dir;
    for (const char* name : {"a.log", "b.log", "c.log"}) {
        writeFile(dir.file(name), sampleLog);
    }
    struct Case {
        std::vector<std::string> arguments;
        std::string tail;
    };
    // Names that all end in .log are many logs: each refused here by the
    // naming rule, and no log is ever the target of another.
    const std::string refused = " folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert\n\n";
    const std::vector<Case> cases = {
        {{"a.log", "b.log"}, "a.log" + refused + "b.log" + refused + "Ende des Programms\n"},
        {{"a.log", "B.LOG"}, "a.log" + refused + "B.LOG" + refused + "Ende des Programms\n"},
        {{"a.log", "b.log", "c.log"},
         "a.log" + refused + "b.log" + refused + "c.log" + refused + "Ende des Programms\n"},
        {{"a.log", "b.dat", "c.log"},
         "? \nDateinamen a.log und b.dat c.log nicht gültig!\n" + theEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        const auto run = runProgram(c.arguments, "\n\n", dir.path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(endsWith(run.output, c.tail)) << run.output;
        EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"a.log", "b.log", "c.log"}));
        EXPECT_EQ(readFile(dir.file("b.log")), sampleLog);
    }
}

// `meridox a.log "$q/keep.dat"` with a file $q/keep, q = 250 times q; a part
// that is too long; 100000 arguments.
TEST(SafeRunSession, NamesAreNeverCut)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), sampleLog);
    const std::string q(250, 'q');
    ASSERT_EQ(mkdir(dir.file(q).c_str(), 0755), 0);
    writeFile(dir.file(q + "/keep"), "keep\r\n");
    auto run = runProgram({"a.log", q + "/keep.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file(q + "/keep")), "keep\r\n");
    EXPECT_EQ(readFile(dir.file(q + "/keep.dat")), sampleTarget);

    const std::string tooLong(252, 't');
    run = runProgram({"a.log", tooLong + ".dat"}, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(endsWith(unwrapped(run.output), "Dateie(n) a.log nicht gefunden und/oder " +
                                                    tooLong + ".dat nicht generierbar!"))
        << run.output.substr(run.output.size() - 400);

    const std::vector<std::string> many(100000, "x.dat");
    std::vector<std::string> arguments = {"a.log"};
    arguments.insert(arguments.end(), many.begin(), many.end());
    run = runProgram(arguments, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(endsWith(unwrapped(run.output), "x.dat x.dat nicht gültig!Ende des Programms"));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"a.log", q}));
}

// In a working directory of 244 characters, Enter at the directory prompt and
// the target ZV960907; a typed name whose last part is too long.
TEST(SafeRunSession, DialogueInALongDirectoryWritesTheNameItShows)
{
    const TempDirectory top;
    const std::size_t room = 244 - top.path().size() - 1;
    ASSERT_LT(room, 256U);
    const std::string dir = top.file(std::string(room, 'd'));
    ASSERT_EQ(dir.size(), 244U);
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    writeFile(dir + "/07099601.log", sampleLog);
    auto run = runProgram({}, "\n\n07099601\nZV960907\nC\n", dir);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("Geschrieben wird in ZV960907.DAT\n"), std::string::npos);
    EXPECT_EQ(readFile(dir + "/ZV960907.DAT"), sampleTarget);
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"07099601.log", "ZV960907.DAT"}));

    const std::string longName(252, 'Z');
    run = runProgram({}, "\n\n07099601\n" + longName + "\nC\n", dir);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(endsWith(unwrapped(run.output), "/" + longName + ".DAT nicht generierbar!"));
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"07099601.log", "ZV960907.DAT"}));
}

// `printf '\n\n07099601\nZV\00096\nC\n' | meridox`: code 0 in the name. From
// a pipe only the byte 0 gives it, as ESC there is Esc; Up and Home typed
// between ZV and 96 are tried in a terminal (terminal_session_test).
TEST(SafeRunSession, SpecialKeyInANameIsRefused)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    const auto run =
        runProgram({}, "\n\n07099601\nZV" + std::string(1, '\0') + "96\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(endsWith(unwrapped(run.output), "/ZV 96.DAT nicht generierbar!")) << run.output;
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"07099601.log"});
}

// `meridox big.log same.dat & meridox big3.log same.dat &` on an existing
// same.dat: the second run finds the target locked while the first waits
// for more of its source.
TEST(SafeRunSession, SecondRunOnALockedTargetIsRefused)
{
    const TempDirectory dir;
    ASSERT_EQ(mkfifo(dir.file("big.log").c_str(), 0600), 0);
    writeFile(dir.file("big3.log"), sampleLog);
    writeFile(dir.file("keys"), "\nC\n");
    writeFile(dir.file("same.dat"), "old\r\n");
    const pid_t first =
        testing::startProgram({"big.log", "same.dat"}, dir.file("keys"), dir.path());
    // The program opens the read end once it has its answers.
    int fifo = -1;
    for (int tries = 0; tries < 600000 && fifo < 0; ++tries) {
        fifo = open(dir.file("big.log").c_str(), O_WRONLY | O_NONBLOCK);
        if (fifo < 0) {
            ASSERT_EQ(errno, ENXIO);
            usleep(100);
        }
    }
    ASSERT_GE(fifo, 0);
    // The 20 lines that the run waits for before its first one.
    const std::string firstPart = sampleLog.substr(0, sampleLog.find("\r\n07.09.1996   15:15"));
    ASSERT_EQ(write(fifo, firstPart.data(), firstPart.size()),
              static_cast<ssize_t>(firstPart.size()));
    // Once its header is written, the first run holds the lock.
    const std::string temporary = dir.file(".same.dat.meridox-" + std::to_string(first));
    ASSERT_TRUE(
        testing::waitUntil([&] { return readFile(temporary).size() >= targetHeader.size(); }));
    const auto second = runProgram({"big3.log", "same.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_TRUE(endsWith(
        second.output, "Dateie(n) big3.log nicht gefunden und/oder same.dat nicht generierbar!\n"))
        << second.output;
    EXPECT_EQ(readFile(dir.file("same.dat")), "old\r\n");

    const std::string rest = sampleLog.substr(firstPart.size());
    ASSERT_EQ(write(fifo, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(fifo);
    EXPECT_EQ(testing::waitForProgram(first), 0);
    EXPECT_EQ(readFile(dir.file("same.dat")), sampleTarget);

    // Once the first run is over, the target is free again.
    const auto third = runProgram({"big3.log", "same.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(third.exitStatus, 0);
    EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
}

// Any file that is not a log, as source of an existing target.
TEST(SafeRunSession, SourceWithoutHeaderLeavesTheTargetAndEndsWithFive)
{
    const TempDirectory dir;
    writeFile(dir.file("notes.txt"), "Einkaufsliste\r\nBrot, Milch\r\n");
    writeFile(dir.file("b.dat"), sampleTarget);
    const auto run = runProgram({"notes.txt", "b.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 5);
    EXPECT_EQ(countOf(run.output, "Fehler: Mein Rufzeichen nicht gefunden\n"), 3U) << run.output;
    EXPECT_TRUE(endsWith(run.output,
                         "Datei notes.txt zu Ende\n"
                         "Fehler: keine Kopfzeile gefunden, nichts konvertiert\n"
                         "0 Datensätze geschrieben, 4 Fehlermeldungen\n" +
                             theEnd))
        << run.output;
    EXPECT_EQ(readFile(dir.file("b.dat")), sampleTarget);

    // A new target is not left behind.
    EXPECT_EQ(runProgram({"notes.txt", "new.dat"}, "\nC\n", dir.path()).exitStatus, 5);
    EXPECT_FALSE(fileExists(dir.file("new.dat")));
}

// JO5OSO (letter O for zero) after an IN98FD contact; a rejected own locator.
TEST(SafeRunSession, RejectedLocatorGivesZeroAndALine)
{
    const std::string in98fd =
        "02.09.1995   14:00   QQ1ABC         52001     55001     IN98FD      976";
    const std::string jo5oso =
        "02.09.1995   14:01   QQ2CBA         53002     59002     JO5OSO      723";
    const std::string jo40xp =
        "02.09.1995   14:02   QQ3XYZ         53003     59003     JO40XP      325";
    struct Case {
        std::string header;
        std::string transcript;
        std::string records;
        std::string summary;
    };
    const std::string ownRejected =
        "Fehler: eigener Locator JN5OTD ungültig, Entfernung und Richtung 0\n";
    const std::vector<Case> cases = {
        {headerLine,
         in98fd + "\n19950902;1400;QQ1ABC;52;1;55;1;;IN98FD;976;265;;;;\n" + jo5oso +
             "\n19950902;1401;QQ2CBA;53;2;59;2;;JO5OSO;0;0;;;;\n"
             "Fehler: Locator JO5OSO ungültig, Entfernung und Richtung 0\n" +
             jo40xp + "\n19950902;1402;QQ3XYZ;53;3;59;3;;JO40XP;303;337;;;;\n",
         "19950902;1400;QQ1ABC;52;1;55;1;;IN98FD;976;265;;;;\r\n"
         "19950902;1401;QQ2CBA;53;2;59;2;;JO5OSO;0;0;;;;\r\n"
         "19950902;1402;QQ3XYZ;53;3;59;3;;JO40XP;303;337;;;;\r\n",
         "3 Datensätze geschrieben, 1 Fehlermeldung\n"},
        {"Rufzeichen: QQ0QQQ/P       Locator: JN5OTD   Wertungsgruppe: 1\r\n",
         in98fd + "\n19950902;1400;QQ1ABC;52;1;55;1;;IN98FD;0;0;;;;\n" + ownRejected + jo40xp +
             "\n19950902;1402;QQ3XYZ;53;3;59;3;;JO40XP;0;0;;;;\n" + ownRejected,
         "19950902;1400;QQ1ABC;52;1;55;1;;IN98FD;0;0;;;;\r\n"
         "19950902;1402;QQ3XYZ;53;3;59;3;;JO40XP;0;0;;;;\r\n",
         "2 Datensätze geschrieben, 2 Fehlermeldungen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const TempDirectory dir;
        const bool ownValid = c.header == headerLine;
        writeFile(dir.file("a.log"),
                  c.header + in98fd + "\r\n" + (ownValid ? jo5oso + "\r\n" : "") + jo40xp + "\r\n");
        const auto run = runProgram({"a.log", "b.dat"}, "\nC\n", dir.path());
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_TRUE(endsWith(run.output,
                             "? C\n" + c.transcript + "Datei a.log zu Ende\n" + c.summary + theEnd))
            << run.output;
        const std::string target = readFile(dir.file("b.dat"));
        EXPECT_TRUE(endsWith(target, c.records)) << target;
    }
}

// A record that the data file cannot hold gives only the line that says so.
TEST(SafeRunSession, RefusedRecordWithARejectedLocatorGivesOneLine)
{
    const TempDirectory dir;
    const std::string line =
        "02.09.1995   14:00   QQ1;ABC        52001     55001     JO5OSO      325";
    writeFile(dir.file("a.log"), headerLine + line + "\r\n");
    const auto run = runProgram({"a.log", "b.dat"}, "\nC\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(endsWith(run.output, "? C\n" + line +
                                         "\nFehler: Feld mit ; oder Zeilenende, QSO nicht "
                                         "übernommen\nDatei a.log zu Ende\n"
                                         "0 Datensätze geschrieben, 1 Fehlermeldung\n" +
                                         theEnd))
        << run.output;
    EXPECT_EQ(readFile(dir.file("b.dat")), targetHeader);
}

// One remark line that starts with a double quote swallows the rest of the
// log: said as what it is, and the log counts as not read to its end.
TEST(SafeRunSession, UnclosedQuoteIsReported)
{
    const TempDirectory dir;
    const std::string cut = "07.09.1996   14:12";
    const std::string message =
        "Fehler: schließendes \" fehlt, Rest der Datei als ein Eintrag gelesen\n";
    // The rest of the file as one item, short enough to take or too long.
    for (const int copies : {1, 300}) {
        SCOPED_TRACE(copies);
        std::string log = sampleLog;
        const std::string contacts = log.substr(log.find(cut));
        for (int k = 1; k < copies; ++k) {
            log += contacts;
        }
        log.insert(log.find(cut), "\"Bemerkung: Regen\r\n");
        writeFile(dir.file("a.log"), log);
        const auto run = runProgram({"a.log", "b.dat"}, "\nC\n", dir.path());
        EXPECT_EQ(run.exitStatus, 4);
        EXPECT_EQ(countOf(run.output, message), 1U) << run.output;
        // Reported right after the last record before it.
        EXPECT_NE(run.output.find(";JO54VC;663;1;;;;\n" + message), std::string::npos)
            << run.output;
        EXPECT_EQ(countOf(readFile(dir.file("b.dat")), "\r\n"), 4U);
    }
}

}  // namespace
}  // namespace meridox
