// The real program against the last holes a hostile tester found: calls in
// small letters, targets that are another link of a file or a new log, UTF-16
// without a mark, answers the console cannot show, directories that cannot be
// listed, a target whose close fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeFile;

namespace fs = std::filesystem;

const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
const std::string sampleLog = readFile(examples + "07099601.log");
const std::string headerLine = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
const std::string targetHeader =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";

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
// meridox -q -g C A/07099601.log A/out.dat`, and a hard link of a file that
// is no log.
TEST(GuardSession, TargetWithAnotherLinkIsKept)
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
    for (const char* target : {"A/out.dat", "A/backup.dat"}) {
        SCOPED_TRACE(target);
        const auto run =
            runProgram({"-q", "-g", "C", "A/07099601.log", target}, "", dir.path(), withError());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errorOutput, "meridox: " + std::string(target) +
                                       ": ist eine weitere Verkn\xc3\xbcpfung einer Datei, "
                                       "bleibt unver\xc3\xa4ndert\n");
    }
    EXPECT_EQ(readFile(dir.file("B/08099601.log")), other);
    EXPECT_EQ(readFile(dir.file("B/kept.dat")), "data\r\n");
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

}  // namespace
}  // namespace meridox
