// The real program against the last holes a hostile tester found: calls in
// small letters, targets that are another link of a file or a new log, UTF-16
// without a mark, answers the console cannot show, directories that cannot be
// listed, a target whose close fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"
#include "support/tmux_session.hpp"

namespace meridox {
namespace {

using testing::examples;
using testing::fileExists;
using testing::headerLine;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::sampleLog;
using testing::targetHeader;
using testing::TempDirectory;
using testing::TmuxSession;
using testing::writeFile;

namespace fs = std::filesystem;

int shell(const TempDirectory& dir, const std::string& command)
{
    return testing::runShell(dir.path(), command);
}

// The sample as UTF-16 little endian without a byte order mark, behind a
// line of U+2500.
std::string boxedUtf16Sample()
{
    std::string wide;
    for (int k = 0; k < 72; ++k) {
        wide += std::string("\0\x25", 2);
    }
    for (const char c : "\r\n" + sampleLog) {
        wide += std::string{c, '\0'};
    }
    return wide;
}

const std::string euro = "\xe2\x82\xac";
const std::string sourcePrompt = "Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ? ";
const std::string targetPrompt = "Zorvikdateinamen (Ziel, ohne .DAT; z.B.   'ZV900701') ? ";
const std::string refusedAnswer =
    "Zeichen ohne Codepage-437-Form in der Eingabe, bitte neu eingeben\n";

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

RunOptions withError()
{
    RunOptions options;
    options.captureError = true;
    return options;
}

// `meridox -q -g C calls.log calls.dat` with the calls ab1cd and QQ1abc.
TEST(GuardSession, CallInSmallLettersIsTakenAsCapitals)
{
    const TempDirectory dir;
    writeFile(dir.file("calls.log"),
              headerLine +
                  "07.09.1996   14:03   ab1cd          59001     59003     JO40XP      325\r\n"
                  "07.09.1996   14:07   QQ1abc         59002     57011     JO54VC      663\r\n");
    const auto run = runProgram({"-q", "-g", "C", "calls.log", "calls.dat"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "2 Datens\xc3\xa4tze geschrieben, 0 Fehlermeldungen\n");
    EXPECT_EQ(readFile(dir.file("calls.dat")),
              targetHeader + "19960907;1403;AB1CD;59;1;59;3;;JO40XP;303;337;;;;\r\n" +
                  "19960907;1407;QQ1ABC;59;2;57;11;;JO54VC;663;1;;;;\r\n");
}

// `meridox -q -g C box.log box.dat`, and the same log through a pipe that
// hands over one byte first: `(head -c 1 box.log; sleep 0.2; tail -c +2
// box.log) | meridox -q -g C /dev/stdin pipe.dat`.
TEST(GuardSession, Utf16WithoutMarkIsToldByItsPattern)
{
    const TempDirectory dir;
    writeFile(dir.file("box.log"), boxedUtf16Sample());
    const std::string line =
        "Fehler: box.log ist UTF-16-Text, bitte als CP437 speichern (iconv -f UTF-16LE -t\n"
        " CP437)\n0 Datens\xc3\xa4tze geschrieben, 1 Fehlermeldung\n";
    const auto run =
        runProgram({"-q", "-g", "C", "box.log", "box.dat"}, "", dir.path(), withError());
    EXPECT_EQ(run.exitStatus, 5);
    EXPECT_EQ(run.output, line);
    EXPECT_EQ(run.errorOutput, "meridox: box.log: UTF-16-Text, nichts konvertiert\n");
    EXPECT_FALSE(fileExists(dir.file("box.dat")));

    EXPECT_EQ(shell(dir,
                    "(head -c 1 box.log; sleep 0.2; tail -c +2 box.log) | $M -q -g C "
                    "/dev/stdin pipe.dat > out 2> err"),
              5);
    EXPECT_EQ(readFile(dir.file("out")),
              "Fehler: /dev/stdin ist UTF-16-Text, bitte als CP437 speichern (iconv -f UTF-16LE\n"
              " -t CP437)\n0 Datens\xc3\xa4tze geschrieben, 1 Fehlermeldung\n");
    EXPECT_EQ(readFile(dir.file("err")), "meridox: /dev/stdin: UTF-16-Text, nichts konvertiert\n");
    EXPECT_FALSE(fileExists(dir.file("pipe.dat")));
}

// `ln B/08099601.log B/y.dat; ln -s ../B/y.dat A/out.dat;
// meridox -q -g C A/07099601.log A/out.dat`, and a data file with a backup
// that is a hard link of it: the target is replaced, its other names keep
// the old content, and a link stays a link.
TEST(GuardSession, OtherHardLinksOfTheTargetKeepTheirContent)
{
    const TempDirectory dir;
    fs::create_directory(dir.file("A"));
    fs::create_directory(dir.file("B"));
    writeFile(dir.file("A/07099601.log"), sampleLog);
    const std::string other = headerLine + "other log\r\n";
    writeFile(dir.file("B/08099601.log"), other);
    fs::create_hard_link(dir.file("B/08099601.log"), dir.file("B/y.dat"));
    fs::create_symlink("../B/y.dat", dir.file("A/out.dat"));
    writeFile(dir.file("B/kept.dat"), "data\r\n");
    fs::create_hard_link(dir.file("B/kept.dat"), dir.file("A/backup.dat"));
    struct Case {
        const char* target;
        const char* written;  // where the data file is written
    };
    for (const Case& c : {Case{"A/out.dat", "B/y.dat"}, Case{"A/backup.dat", "A/backup.dat"}}) {
        SCOPED_TRACE(c.target);
        const auto run =
            runProgram({"-q", "-g", "C", "A/07099601.log", c.target}, "", dir.path(), withError());
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.errorOutput, "");
        EXPECT_EQ(readFile(dir.file(c.written)), readFile(examples + "ZV960907.DAT"));
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("A/out.dat")));
    EXPECT_EQ(readFile(dir.file("B/08099601.log")), other);
    EXPECT_EQ(readFile(dir.file("B/kept.dat")), "data\r\n");
    EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
}

// `meridox -g C src.txt new.log` (Enter at the help screen) creates no log.
TEST(GuardSession, NewLogIsNeverCreated)
{
    const TempDirectory dir;
    writeFile(dir.file("src.txt"), sampleLog);
    fs::create_symlink("NEW.LOG", dir.file("link.dat"));
    for (const char* target : {"new.log", "link.dat"}) {
        SCOPED_TRACE(target);
        const auto run = runProgram({"-g", "C", "src.txt", target}, "\n", dir.path(), withError());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.output.find("Dateie(n) src.txt nicht gefunden und/oder " +
                                  std::string(target) + " nicht generierbar!\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.errorOutput,
                  "meridox: " + std::string(target) +
                      ": ist die Quelle oder ein Log, bleibt unver\xc3\xa4ndert\n");
    }
    EXPECT_FALSE(fileExists(dir.file("new.log")));
    EXPECT_FALSE(fileExists(dir.file("NEW.LOG")));
}

// `printf '\nlogs\nc€\nd\nc\nout€\nout\n€\nC\n' | meridox` with logs/c.log and
// logs/d.log a link that leads nowhere, beside logsfoo.log: the directory
// without its "/", answers with a character the screen cannot show, a source
// that is only a dangling link.
TEST(GuardSession, DialogueAsksAgainForWhatNamesNothing)
{
    const TempDirectory dir;
    fs::create_directory(dir.file("logs"));
    writeFile(dir.file("logs/c.log"), sampleLog);
    fs::create_symlink("nowhere.log", dir.file("logs/d.log"));
    writeFile(dir.file("logsfoo.log"), sampleLog);
    const std::string keys = "\nlogs\nc" + euro + "\nd\nc\nout" + euro + "\nout\n" + euro + "\nC\n";
    const auto run = runProgram({}, keys, dir.path(), withError());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_TRUE(holds(run.output, "? logs\n\nc       .log      d       .log      \n"))
        << run.output;
    EXPECT_FALSE(holds(run.output, "logsfoo"));
    EXPECT_TRUE(holds(run.output, sourcePrompt + "c?\n" + refusedAnswer + sourcePrompt + "d\n" +
                                      "logs/d.LOG nicht gefunden\n" + sourcePrompt + "c\n" +
                                      targetPrompt + "out?\n" + refusedAnswer + targetPrompt +
                                      "out\nGelesen wird von    c.LOG\n"))
        << run.output;
    EXPECT_TRUE(holds(run.output, "\n? ?\n" + refusedAnswer + "? C\n")) << run.output;
    EXPECT_TRUE(holds(run.output, "11 Datens\xc3\xa4tze geschrieben, 3 Fehlermeldungen\n"));
    EXPECT_EQ(readFile(dir.file("logs/out.DAT")), readFile(examples + "ZV960907.DAT"));
    EXPECT_FALSE(fileExists(dir.file("logs/c.DAT")));
}

// `c€` typed in a terminal does not open c.log.
TEST(GuardSession, DialogueInATerminalRefusesACharacterWithoutAForm)
{
    if (!TmuxSession::available()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempDirectory dir;
    writeFile(dir.file("c.log"), sampleLog);
    TmuxSession session(std::string(MERIDOX_BINARY) + "; echo \"[status $?]\"; sleep 600",
                        dir.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Pfad angeben z.B.: "));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Zu Lesende Datei")) << session.screen();
    session.type("c" + euro);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor(sourcePrompt + "c?\n" + refusedAnswer + "Zu Lesende Datei"))
        << session.screen();
    EXPECT_FALSE(holds(session.screen(), "Zorvikdateinamen"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    EXPECT_FALSE(fileExists(dir.file("c.DAT")));
}

// A directory that is a link to itself: its listing and the case lookup in it
// say why, `printf '\nloop/\nx\n\n' | meridox`.
TEST(GuardSession, DirectoryThatCannotBeListedIsSaidWithItsCause)
{
    const TempDirectory dir;
    fs::create_symlink("loop", dir.file("loop"));
    const auto run = runProgram({}, "\nloop/\nx\n\n", dir.path(), withError());
    EXPECT_EQ(run.exitStatus, 0);
    const std::string cause = "nicht lesbar (zu viele symbolische Verkn\xc3\xbcpfungen)";
    EXPECT_TRUE(holds(run.output, "? loop/\n\nVerzeichnis loop/ " + cause + "\n" + sourcePrompt +
                                      "x\nloop/x.LOG " + cause + "\n" + sourcePrompt + "\n"))
        << run.output;
    EXPECT_EQ(run.errorOutput, "meridox: loop/: Verzeichnis " + cause + "\n");
}

// A directory that may be searched but not read (mode 0333), as a user
// without the right to read it: `meridox` with the answers d/, 08099601 and
// 08099601.log, and `meridox -q -g C d/08099601.LOG x.dat`.
TEST(GuardSession, CaseLookupInAnUnreadableDirectorySaysWhy)
{
    const TempDirectory dir;
    fs::create_directory(dir.file("d"));
    writeFile(dir.file("d/08099601.log"), sampleLog);
    ::chmod(dir.file("d/08099601.log").c_str(), 0644);
    ::chmod(dir.file("d").c_str(), 0333);
    ::chmod(dir.path().c_str(), 0777);
    // A copy of the program beside the files, in case the build lies where
    // the unprivileged user cannot go.
    const std::string binary = dir.file("meridox");
    fs::copy_file(MERIDOX_BINARY, binary);
    if (!testing::unprivilegedCanRun(binary, dir.path())) {
        GTEST_SKIP() << "an unprivileged user cannot run the program here";
    }
    RunOptions options = withError();
    options.inChild = testing::dropRootInChild;
    options.binary = binary;
    const auto dialogue =
        runProgram({}, "\nd/\n08099601\n08099601.log\nout\nC\n", dir.path(), options);
    EXPECT_EQ(dialogue.exitStatus, 0);
    EXPECT_TRUE(holds(dialogue.output, "Verzeichnis d/ nicht lesbar (keine Berechtigung)\n" +
                                           sourcePrompt +
                                           "08099601\nd/08099601.LOG nicht lesbar "
                                           "(keine Berechtigung)\n" +
                                           sourcePrompt + "08099601.log\n" + targetPrompt))
        << dialogue.output;
    EXPECT_EQ(dialogue.errorOutput, "meridox: d/: Verzeichnis nicht lesbar (keine Berechtigung)\n");
    const auto named =
        runProgram({"-q", "-g", "C", "d/08099601.LOG", "x.dat"}, "", dir.path(), options);
    EXPECT_EQ(named.exitStatus, 1);
    EXPECT_EQ(named.errorOutput, "meridox: d/08099601.LOG: keine Berechtigung\n");
    ::chmod(dir.file("d").c_str(), 0755);
    EXPECT_EQ(readFile(dir.file("d/out.DAT")), readFile(examples + "ZV960907.DAT"));
}

}  // namespace
}  // namespace meridox
