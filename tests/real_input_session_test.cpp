// Logs as users really have them, and endings that tell the truth: each test
// runs the command that a user types (through sh), then looks at the files
// and the exit status that it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::examples;
using testing::fileExists;
using testing::headerLine;
using testing::readFile;
using testing::sampleLog;
using testing::sampleTarget;
using testing::TempDirectory;
using testing::writeFile;

const std::string contactLine =
    "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325\r\n";

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RealInputSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(dir_.file("L.log"), sampleLog);
        // Enter at the help screen, Enter at the scoring group (C).
        writeFile(dir_.file("keys"), "\n\n");
    }
    [[nodiscard]] std::string file(const std::string& name) const
    {
        return readFile(dir_.file(name));
    }
    int run(const std::string& command) const { return testing::runShell(dir_.path(), command); }

    TempDirectory dir_;
};

// What an editor that keeps tabs saves converts exactly as its blank form.
TEST_F(RealInputSession, LogSavedWithTabsConvertsAsItsBlankForm)
{
    ASSERT_EQ(run("unexpand -a L.log > tabs.log && cp L.log blank.log"), 0);
    ASSERT_NE(file("tabs.log").find('\t'), std::string::npos);
    EXPECT_EQ(run("$M blank.log blank.dat < keys > blank.out"), 0);
    EXPECT_EQ(run("$M tabs.log tabs.dat < keys > tabs.out"), 0);
    EXPECT_EQ(file("tabs.dat"), sampleTarget);
    EXPECT_EQ(file("blank.dat"), sampleTarget);
    std::string blankTranscript = file("blank.out");
    for (std::size_t at = blankTranscript.find("blank."); at != std::string::npos;
         at = blankTranscript.find("blank.", at)) {
        blankTranscript.replace(at, 5, "tabs");
    }
    EXPECT_EQ(file("tabs.out"), blankTranscript);
    // The first-tab-only form as well.
    EXPECT_EQ(run("unexpand --first-only L.log > first.log && $M first.log first.dat < keys"), 0);
    EXPECT_EQ(file("first.dat"), sampleTarget);
}

// UTF-16, with or without its mark, is refused at once: one line that says
// what it is and how to save it, no target, exit 5.
TEST_F(RealInputSession, Utf16LogIsRefusedWithOneLine)
{
    writeFile(dir_.file("kept.dat"), "old\r\n");
    struct Case {
        const char* encoding;  // as iconv writes it: utf-16 with a byte order mark
        const char* readBack;  // as the message tells iconv to read it
    };
    const Case cases[] = {{"utf-16le", "UTF-16LE"}, {"utf-16", "UTF-16"}, {"utf-16be", "UTF-16BE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        ASSERT_EQ(run(std::string("iconv -f cp437 -t ") + c.encoding + " L.log > u16.log"), 0);
        EXPECT_EQ(run("$M u16.log new.dat < keys > out"), 5);
        const std::string out = file("out");
        EXPECT_EQ(countOf(out, "Fehler: "), 1U) << out;
        // The line is longer than the screen is wide.
        std::string unwrapped = out;
        std::erase(unwrapped, '\n');
        const std::string command = std::string("iconv -f ") + c.readBack + " -t CP437";
        EXPECT_NE(unwrapped.find("Fehler: u16.log ist UTF-16-Text, bitte als CP437 speichern (" +
                                 command + ")0 Datensätze geschrieben, 1 Fehlermeldung"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("zu Ende"), std::string::npos) << out;
        EXPECT_FALSE(fileExists(dir_.file("new.dat")));
        EXPECT_EQ(run("$M u16.log kept.dat < keys > /dev/null"), 5);
        EXPECT_EQ(file("kept.dat"), "old\r\n");
        // What the line says to do gives the log back.
        EXPECT_EQ(run(command + " u16.log > back.log && $M back.log back.dat < keys > /dev/null"),
                  0);
        EXPECT_EQ(file("back.dat"), sampleTarget);
    }
}

// cat of two days, the first ended by its DOS end mark.
TEST_F(RealInputSession, TextBehindTheEndMarkIsSaidAndEndsWithFour)
{
    writeFile(dir_.file("day1.log"), sampleLog + "\x1a");
    writeFile(dir_.file("day2.log"), headerLine + contactLine);
    EXPECT_EQ(run("cat day1.log day2.log > both.log && $M both.log b.dat < keys > out"), 4);
    EXPECT_EQ(file("b.dat"), sampleTarget);
    const std::string out = file("out");
    EXPECT_NE(out.find("\nFehler: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen\n"
                       "Datei both.log zu Ende\n11 Datensätze geschrieben, 4 Fehlermeldungen\n"
                       "\nEnde des Programms\n"),
              std::string::npos)
        << out;
    // Day 1 alone, its end mark and a last line end behind it: all read.
    EXPECT_EQ(run("printf '\\r\\n\\032' | cat day1.log - > one.log && $M one.log c.dat < keys"), 0);
    EXPECT_EQ(file("c.dat"), sampleTarget);
}

// In the dialogue nobody sees the status: an empty log says that nothing was
// converted, and a new target is not left behind.
TEST_F(RealInputSession, EmptyLogSaysSoAndLeavesNoTarget)
{
    ASSERT_EQ(run(": > empty.log && mkdir sub && printf 'old\\r\\n' > sub/old.dat"), 0);
    // Help, directory, source, target, scoring group.
    writeFile(dir_.file("dialogue"), "\n\nempty\nnew\n\n");
    EXPECT_EQ(run("$M < dialogue > out"), 5);
    const std::string out = file("out");
    EXPECT_NE(out.find("Datei empty.LOG zu Ende\n"
                       "Fehler: keine Kopfzeile gefunden, nichts konvertiert\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fileExists(dir_.file("new.DAT")));
    EXPECT_EQ(run("$M empty.log sub/old.dat < keys > /dev/null"), 5);
    EXPECT_EQ(file("sub/old.dat"), "old\r\n");
}

// A typed name is taken whole, so that a longer name is not cut into an
// existing one.
TEST_F(RealInputSession, LongTypedNameIsNotCutIntoAnExistingOne)
{
    const std::string longName(251, 'x');
    ASSERT_EQ(run("mkdir sub && cp L.log a.log && printf 'keep\\r\\n' > sub/" + longName + ".DAT"),
              0);
    writeFile(dir_.file("dialogue"), "\n\na\nsub/" + longName + "2\n\n");
    EXPECT_EQ(run("$M < dialogue > out"), 1);
    EXPECT_EQ(file("sub/" + longName + ".DAT"), "keep\r\n");
    EXPECT_NE(file("out").find("nicht generierbar!"), std::string::npos) << file("out");
    // One that fits is taken as typed.
    writeFile(dir_.file("dialogue"), "\n\na\nsub/" + std::string(250, 'y') + "\n\n");
    EXPECT_EQ(run("$M < dialogue > /dev/null"), 0);
    EXPECT_EQ(file("sub/" + std::string(250, 'y') + ".DAT"), sampleTarget);
}

// Each argument is a name as given; an empty one is refused, and so are
// three, whatever they hold.
TEST_F(RealInputSession, ArgumentsAreNamesExactlyAsGiven)
{
    EXPECT_EQ(run("$M L.log ' b.dat' < keys > /dev/null"), 0);
    EXPECT_EQ(file(" b.dat"), sampleTarget);
    EXPECT_FALSE(fileExists(dir_.file("b.dat")));

    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"'' L.log three.dat", "Dateinamen  und L.log three.dat nicht g\xc3\xbcltig!\n"},
        {"'' ''", "Dateinamen  und  nicht g\xc3\xbcltig!\n"},
        {"''", "Dateinamen  und  nicht g\xc3\xbcltig!\n"},
        {"L.log ''", "Dateinamen L.log und  nicht g\xc3\xbcltig!\n"},
        {"' ' ' '", "Dateinamen   und   nicht g\xc3\xbcltig!\n"},
        {"L.log x.dat ''", "Dateinamen L.log und x.dat  nicht g\xc3\xbcltig!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(std::string("$M ") + c.arguments + " < keys > out"), 1);
        const std::string out = file("out");
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // No dialogue: the names were given.
        EXPECT_EQ(out.find("Pfad angeben"), std::string::npos) << out;
        EXPECT_FALSE(fileExists(dir_.file("three.dat")));
        EXPECT_FALSE(fileExists(dir_.file("x.dat")));
    }
}

// The .log rule looks at the file, not at the typed name.
TEST_F(RealInputSession, LogIsNeverTheTargetUnderAnyName)
{
    ASSERT_EQ(run("mkdir logs data && printf 'mine\\r\\n' > other.log && cp L.log logs/a.log && "
                  "printf 'day\\r\\n' > logs/b.log"),
              0);
    struct Case {
        const char* setUp;
        const char* target;
        const char* kept;  // the log that must stay as it was
        int exitStatus;    // a hard link is replaced: the log keeps its content
    };
    const Case cases[] = {
        {"ln -s other.log link.dat", "link.dat", "other.log", 1},
        {"ln -s link.dat link2.dat", "link2.dat", "other.log", 1},
        {"ln other.log hard.dat", "hard.dat", "other.log", 0},
        {"ln logs/b.log data/copy.dat", "data/copy.dat", "logs/b.log", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string before = file(c.kept);
        ASSERT_EQ(run(c.setUp), 0);
        EXPECT_EQ(run(std::string("$M logs/a.log ") + c.target + " < keys > out"), c.exitStatus);
        EXPECT_EQ(file("out").find("nicht generierbar!") != std::string::npos, c.exitStatus == 1)
            << file("out");
        EXPECT_EQ(file(c.kept), before);
    }
    // A link that leads nowhere yet must not create a log either.
    for (const char* setUp : {"ln -s new.log dangling.dat",
                              "ln -s hop dangling.dat && "
                              "ln -s data/new.LOG hop"}) {
        SCOPED_TRACE(setUp);
        ASSERT_EQ(run(std::string("rm -f dangling.dat hop && ") + setUp), 0);
        EXPECT_EQ(run("$M logs/a.log dangling.dat < keys > out"), 1);
        EXPECT_FALSE(fileExists(dir_.file("new.log")));
        EXPECT_FALSE(fileExists(dir_.file("data/new.LOG")));
    }
    // A link to a data file is a data file, also before it exists.
    ASSERT_EQ(run("printf 'x' > real.dat && ln -s real.dat alias.dat && ln -s data/n.dat n.dat"),
              0);
    EXPECT_EQ(run("$M logs/a.log alias.dat < keys > /dev/null"), 0);
    EXPECT_EQ(file("real.dat"), sampleTarget);
    EXPECT_EQ(run("$M logs/a.log n.dat < keys > /dev/null"), 0);
    EXPECT_EQ(file("data/n.dat"), sampleTarget);
}

// A record lock of another program (fcntl, lockf) is respected like flock.
TEST_F(RealInputSession, RecordLockOfAnotherProgramRefusesTheTarget)
{
    writeFile(dir_.file("held.dat"), "held\r\n");
    const int fd = ::open(dir_.file("held.dat").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    for (const bool wholeFile : {true, false}) {
        SCOPED_TRACE(wholeFile ? "whole file" : "one byte");
        struct flock record {};
        record.l_type = F_WRLCK;
        record.l_whence = SEEK_SET;
        record.l_start = 0;
        record.l_len = wholeFile ? 0 : 1;
        ASSERT_EQ(::fcntl(fd, F_SETLK, &record), 0);
        EXPECT_EQ(run("$M L.log held.dat < keys > out"), 1);
        EXPECT_EQ(file("held.dat"), "held\r\n");
        record.l_type = F_UNLCK;
        ASSERT_EQ(::fcntl(fd, F_SETLK, &record), 0);
    }
    ASSERT_EQ(::lockf(fd, F_LOCK, 0), 0);
    EXPECT_EQ(run("$M L.log held.dat < keys > /dev/null"), 1);
    ASSERT_EQ(::lockf(fd, F_ULOCK, 0), 0);
    ::close(fd);
    // Free again: converted.
    EXPECT_EQ(run("$M L.log held.dat < keys > /dev/null"), 0);
    EXPECT_EQ(file("held.dat"), sampleTarget);
}

// The screen output is the only list of refused contacts: losing it is said
// on standard error and in the exit status, and nobody waits at a prompt
// that cannot be seen.
TEST_F(RealInputSession, FailedScreenOutputIsSaidAndEndsWithSix)
{
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    EXPECT_EQ(run("$M L.log x.dat < keys > /dev/full 2> err"), 6);
    EXPECT_EQ(file("err"),
              "meridox: Standardausgabe: nicht vollst\xc3\xa4ndig geschrieben (kein Platz mehr "
              "auf dem Datentr\xc3\xa4ger)\n");
    // The help screen's wait ends at once: no conversion behind an unseen screen.
    EXPECT_FALSE(fileExists(dir_.file("x.dat")));
}

// A reader that goes away during the conversion does not cut it.
TEST_F(RealInputSession, ReaderGoneDuringTheConversionLetsItFinish)
{
    std::string big = headerLine;
    for (int k = 0; k < 50000; ++k) {
        big += contactLine;
    }
    writeFile(dir_.file("big.log"), big);
    EXPECT_EQ(run("$M big.log whole.dat < keys > /dev/null"), 0);
    EXPECT_EQ(run("{ $M big.log c.dat < keys 2> err; echo $? > status; } | head -c 3000 "
                  "> /dev/null; exit $(cat status)"),
              6);
    EXPECT_EQ(file("c.dat"), file("whole.dat"));
    EXPECT_EQ(file("err"),
              "meridox: Standardausgabe: nicht vollst\xc3\xa4ndig geschrieben (Empf\xc3\xa4nger "
              "beendet)\n");
}

// A full disk under the screen output (here a file-size limit) lets the
// conversion finish as well.
TEST_F(RealInputSession, ScreenOutputCutByAFileSizeLimitLetsTheConversionFinish)
{
    std::string log = headerLine;
    for (int k = 0; k < 200; ++k) {
        log += contactLine;
    }
    writeFile(dir_.file("a.log"), log);
    EXPECT_EQ(run("$M a.log whole.dat < keys > /dev/null"), 0);
    testing::StartOptions options;
    options.outputFile = dir_.file("out");
    options.inChild = [] {
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const pid_t pid =
        testing::startProgram({"a.log", "b.dat"}, dir_.file("keys"), dir_.path(), options);
    EXPECT_EQ(testing::waitForProgram(pid), 6);
    EXPECT_EQ(file("b.dat"), file("whole.dat"));
    EXPECT_EQ(file("out").size(), 16384U);
}

}  // namespace
}  // namespace meridox
