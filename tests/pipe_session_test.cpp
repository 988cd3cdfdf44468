// The real program driven through pipes: keys from standard input, the plain
// transcript on standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::helpScreen;
using testing::readFile;
using testing::runProgram;
using testing::TempDirectory;
using testing::theEnd;
using testing::writeFile;

const std::string scoringTable =
    "Wertungsgruppe A-N für Zorvik eingeben; SO=Single OP, MO=Multi OP\n"
    "\n"
    "  Zorvik        DARC     Zorvik        DARC\n"
    "                SO/MO                  SO/MO\n"
    "  A:  50 MHz             H: 2,3 GHz -> 07/08   \n"
    "  B:  70 MHz             I: 3,4 GHz -> 09/10   \n"
    "  C: 144 MHz -> 01/02    J: 5,7 GHz -> 11/12   \n"
    "  D: 220 MHz             K:  10 GHz -> 13/14   \n"
    "  E: 432 MHz -> 03/04    L:  24 GHz -> 15/16   \n"
    "  F: 902 MHz             M:  47 GHz -> 17/18   \n"
    "  G: 1,3 GHz -> 05/06    N:  76 GHz -> 19/20   \n"
    "\n";

// The last `count` bytes of a transcript, or all of it when it is shorter.
std::string endOf(const std::string& output, std::size_t count)
{
    return output.substr(output.size() - std::min(count, output.size()));
}

const std::string sampleHeader =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
const std::string sampleContact =
    "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325\r\n";

TEST(PipeSession, HelpSwitchShowsOnlyTheHelpScreen)
{
    const TempDirectory dir;
    for (const char* helpSwitch : {"-h", "-?", "-H"}) {
        SCOPED_TRACE(helpSwitch);
        const auto run = runProgram({helpSwitch}, "\n", dir.path());
        EXPECT_EQ(run.output, helpScreen + theEnd);
        EXPECT_EQ(run.exitStatus, 0);
    }
}

TEST(PipeSession, EscAtTheHelpScreenEnds)
{
    const TempDirectory dir;
    // Other keys, cursor keys included, change nothing before the Esc.
    const auto run = runProgram({},
                                "x\x1b[A\x1b[B"
                                "\x1bOP"
                                "\x1b",
                                dir.path());
    EXPECT_EQ(run.output, helpScreen + theEnd);
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(PipeSession, PipedEscIsEscAndTheBytesAfterItAreKeysOfTheirOwn)
{
    const TempDirectory dir;
    // From a terminal ESC O x would be one key sequence.
    const auto ended = runProgram({}, "\x1bOx\n\n", dir.path());
    EXPECT_EQ(ended.output, helpScreen + theEnd);
    EXPECT_EQ(ended.exitStatus, 0);

    writeFile(dir.file("a.log"), sampleHeader + sampleContact);
    // Esc takes back the answer so far; "[D" stays in it.
    const auto answered = runProgram({"a.log", "b.dat"}, "\nxy\x1b[DE\n", dir.path());
    EXPECT_NE(answered.output.find("? [DE\n"), std::string::npos) << answered.output;
    EXPECT_EQ(answered.exitStatus, 0);
}

TEST(PipeSession, ClosedInputAtTheHelpScreenStopsWithOneLineOnStandardError)
{
    const TempDirectory dir;
    const std::string errors = dir.file("errors");
    const auto toErrors = [errors] {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
    };
    const struct {
        const char* name;
        std::function<void()> inChild;
    } cases[] = {
        {"closed pipe", toErrors},
        {"/dev/null",
         [toErrors] {
             toErrors();
             const int fd = open("/dev/null", O_RDONLY);
             dup2(fd, STDIN_FILENO);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RunOptions options;
        options.inChild = c.inChild;
        const auto run = runProgram({"a.log", "b.dat"}, "", dir.path(), options);
        EXPECT_EQ(run.output, helpScreen);
        EXPECT_EQ(run.exitStatus, 3);
        EXPECT_EQ(readFile(errors), "meridox: Standardeingabe: zu Ende, Programm abgebrochen\n");
    }
}

TEST(PipeSession, CommandLineRunConvertsAndNamesTheFiles)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), sampleHeader + sampleContact);
    const auto run = runProgram({"a.log", "b.dat"}, "\nE\n", dir.path());
    EXPECT_EQ(run.output,
              helpScreen +
                  "a.log wird in b.dat konvertiert!\n"
                  "Gelesen wird von    a.log\n"
                  "Geschrieben wird in b.dat\n"
                  "\n" +
                  scoringTable + "? E\n" +
                  "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325\n"
                  "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;\n"
                  "Datei a.log zu Ende\n"
                  "1 Datensatz geschrieben, 0 Fehlermeldungen\n" +
                  theEnd);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("b.dat")),
              "ZVDAT;2;Kontest Wertungsgr. E\r\n"
              "E;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n"
              "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;\r\n");
}

TEST(PipeSession, DialogueRunListsAndConverts)
{
    const TempDirectory dir;
    writeFile(dir.file("04029603.log"), sampleHeader + sampleContact);
    // Enter at help, Enter for the current directory, source, target, empty group.
    const auto run = runProgram({}, "\n\n04029603\nZV960204\n\n", dir.path());
    const std::string prefix = dir.path() + "/";
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output.substr(0, helpScreen.size()), helpScreen);
    const std::string rest = run.output.substr(helpScreen.size());
    const std::string expectedStart = "Pfad angeben z.B.: " + dir.path() + "/ ? \n\n";
    ASSERT_EQ(rest.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(rest.find("04029603.log      \n"), std::string::npos) << rest;
    EXPECT_NE(rest.find(" Bytes free\n"
                        "Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ? 04029603\n"
                        "Zorvikdateinamen (Ziel, ohne .DAT; z.B.   'ZV900701') ? ZV960204\n"
                        "Gelesen wird von    04029603.LOG\n"
                        "Geschrieben wird in ZV960204.DAT\n"
                        "\n" +
                        scoringTable + "? \n"),
              std::string::npos)
        << rest;
    EXPECT_NE(rest.find("Datei 04029603.LOG zu Ende\n1 Datensatz geschrieben, 0 Fehlermeldungen\n" +
                        theEnd),
              std::string::npos)
        << rest;
    // The typed name is matched ignoring case; the target is created as typed.
    EXPECT_EQ(readFile(dir.file("ZV960204.DAT")),
              "ZVDAT;2;Kontest Wertungsgr. C\r\n"
              "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n"
              "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;\r\n");
}

TEST(PipeSession, EmptySourceAnswerEndsTheDialogue)
{
    const TempDirectory dir;
    writeFile(dir.file("x.log"), "");
    const auto run = runProgram({}, "\n\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    const std::string tail = "Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ? \n" + theEnd;
    EXPECT_EQ(endOf(run.output, tail.size()), tail);
}

// A directory without logs, or none at all, is asked for again, until the
// keyboard input ends.
// Once the current directory has shown no log, an empty answer ends the
// dialogue.
TEST(PipeSession, DirectoryWithoutLogsIsAskedForAgain)
{
    const TempDirectory dir;
    writeFile(dir.file("notes.txt"), "");
    const auto run = runProgram({}, "\n/no/such/dir/\n\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    const std::string ask = "Pfad angeben z.B.: " + dir.path() + "/ ? ";
    EXPECT_EQ(run.output, helpScreen + ask +
                              "/no/such/dir/\n\nVerzeichnis /no/such/dir/ nicht gefunden\n" + ask +
                              "\n\nKeine Datei " + dir.path() + "/*.log gefunden\n" + ask + "\n" +
                              theEnd);
}

TEST(PipeSession, OneNameFailsTheNameCheck)
{
    const TempDirectory dir;
    writeFile(dir.file("a.dat"), sampleHeader);
    const auto run = runProgram({"a.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    const std::string tail = "? \nDateinamen a.dat und  nicht gültig!\n" + theEnd;
    EXPECT_EQ(endOf(run.output, tail.size()), tail);
}

TEST(PipeSession, MissingSourceLeavesAnExistingTargetUntouched)
{
    const TempDirectory dir;
    writeFile(dir.file("b.dat"), "precious\r\n");
    const auto run = runProgram({"missing.log", "b.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    const std::string tail =
        "? \nDateie(n) missing.log nicht gefunden und/oder b.dat nicht "
        "generierbar!\n";
    EXPECT_EQ(endOf(run.output, tail.size()), tail);
    EXPECT_EQ(readFile(dir.file("b.dat")), "precious\r\n");
}

// Both names are looked at before either file is opened: a target name that
// the system cannot take whole is told, even when the source is missing too,
// and nothing is created.
TEST(PipeSession, ATargetNameThatIsNotWholeIsRefusedBeforeTheSourceIsOpened)
{
    const TempDirectory dir;
    testing::RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"missing.log", "b\x01.dat"}, "\n\n", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    // Code 1 shows as its glyph.
    EXPECT_EQ(run.errorOutput, "meridox: b\xe2\x98\xba.dat: Name nicht verwendbar\n");
    EXPECT_FALSE(fileExists(dir.file("b\x01.dat")));
}

TEST(PipeSession, UnopenableTargetGivesTheFileMessage)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), sampleHeader + sampleContact);
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    for (const std::string target : {"no/such/dir/b.dat", "sub"}) {
        SCOPED_TRACE(target);
        const auto run = runProgram({"a.log", target}, "\n\n", dir.path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.output.find("Dateie(n) a.log nicht gefunden und/oder " + target +
                                  " nicht generierbar!\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Ende des Programms"), std::string::npos);
    }
}

TEST(PipeSession, TargetThatIsTheSourceIsRefused)
{
    const TempDirectory dir;
    const std::string source = sampleHeader + sampleContact;
    writeFile(dir.file("same.log"), source);
    ASSERT_EQ(symlink("same.log", dir.file("link.dat").c_str()), 0);
    ASSERT_EQ(link(dir.file("same.log").c_str(), dir.file("hard.dat").c_str()), 0);
    // Two logs are many logs, each refused by the naming rule; a data file
    // name that leads to the source is refused when it is opened.
    for (const std::string target : {"same.log", "SAME.LOG", "link.dat", "hard.dat"}) {
        SCOPED_TRACE(target);
        const auto run = runProgram({"same.log", target}, "\n\n", dir.path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.output.find(target.ends_with(".dat")
                                      ? "Dateie(n) same.log nicht gefunden und/oder " + target +
                                            " nicht generierbar!\n"
                                      : target + " folgt nicht der Namensregel"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(readFile(dir.file("same.log")), source);
    }
}

TEST(PipeSession, NameWithoutCodePage437FormNeverLeadsToAnotherFile)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), sampleHeader + sampleContact);
    writeFile(dir.file("b.dat"), "precious\r\n");
    // Dropping the euro sign would name a.log and b.dat.
    const auto run = runProgram({"a\xe2\x82\xac.log", "b\xe2\x82\xac.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find("Dateie(n) a?.log nicht gefunden und/oder b?.dat nicht generierbar!"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(readFile(dir.file("b.dat")), "precious\r\n");
}

TEST(PipeSession, FullDiskEndsWithAMessageTheSummaryAndNoTargetOfItsOwn)
{
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const TempDirectory dir;
    writeFile(dir.file("a.log"), sampleHeader + sampleContact);
    testing::RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"-g", "C", "a.log", "/dev/full"}, "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(
        run.output.ends_with("\nFehler: /dev/full nicht vollständig geschrieben (kein "
                             "Platz mehr auf dem Datentr\näger)\n"
                             "0 Datensätze geschrieben, 1 Fehlermeldung\n\n"
                             "Ende des Programms\n"))
        << run.output;
    EXPECT_EQ(run.errorOutput, "meridox: /dev/full: kein Platz mehr auf dem Datenträger\n");
}

// Without a header there is nothing to write: an existing target stays as
// it was, and the run does not count as a success.
TEST(PipeSession, EmptySourceLeavesAnExistingTargetAndEndsWithFive)
{
    const TempDirectory dir;
    writeFile(dir.file("a.log"), "");
    writeFile(dir.file("b.dat"), "old contents\r\n");
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 5);
    const std::string tail =
        "? \nDatei a.log zu Ende\n"
        "Fehler: keine Kopfzeile gefunden, nichts konvertiert\n"
        "0 Datensätze geschrieben, 1 Fehlermeldung\n" +
        theEnd;
    EXPECT_EQ(endOf(run.output, tail.size()), tail);
    EXPECT_EQ(readFile(dir.file("b.dat")), "old contents\r\n");
}

}  // namespace
}  // namespace meridox
