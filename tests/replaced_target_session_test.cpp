// The real program replaces a data file whole or not at all: against a race
// that puts a link where the target is, a stop while the source stalls, two
// runs on one target, links and special files as targets. Every test also
// looks for a file left under a temporary name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::TempDirectory;
using testing::temporaryFilesIn;
using testing::writeFile;

namespace fs = std::filesystem;

const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
const std::string sampleLog = readFile(examples + "07099601.log");
const std::string sampleTarget = readFile(examples + "ZV960907.DAT");

class ReplacedTarget : public ::testing::Test {
protected:
    ReplacedTarget() { writeFile(dir_.file("a.log"), sampleLog); }
    [[nodiscard]] std::string file(const std::string& name) const
    {
        return readFile(dir_.file(name));
    }
    int run(const std::string& command) const { return testing::runShell(dir_.path(), command); }

    TempDirectory dir_;
};

// Another process makes the target a link to a log, or a hard link of it,
// and removes it again, while 50 runs write that target: the log is never
// written, whichever way the race goes.
TEST_F(ReplacedTarget, ALinkThatAppearsIsReplacedNeverWrittenThrough)
{
    for (const char* link : {"ln -sf victim.log T.dat", "ln -f victim.log T.dat"}) {
        SCOPED_TRACE(link);
        writeFile(dir_.file("victim.log"), sampleLog);
        const std::string loop = "while :; do " + std::string(link) + "; rm -f T.dat; done";
        EXPECT_EQ(run("(" + loop +
                      ") 2> /dev/null & racer=$!; failed=0; for i in $(seq 50); do "
                      "$M -q -g C a.log T.dat > /dev/null 2>&1; [ $? -le 1 ] || failed=1; "
                      "done; kill $racer; wait $racer; exit $failed"),
                  0);
        EXPECT_EQ(file("victim.log"), sampleLog);
        EXPECT_EQ(temporaryFilesIn(dir_.path()), "");
        ::unlink(dir_.file("T.dat").c_str());
    }
}

// `echo OLD > x.dat; meridox -g C fifo x.dat` with a writer that sends an
// EDI header and stalls, then SIGTERM or SIGINT: the old content stays, and
// standard error says so.
TEST_F(ReplacedTarget, AStopAfterTheHeaderKeepsTheOldContent)
{
    // More than the 512 bytes that the run waits for before its first line.
    const std::string header = "[REG1TEST;1]\r\nTName=" + std::string(512, 'T') +
                               "\r\nPCall=QQ0QQQ/P\r\nPWWLo=JN58TD\r\nPBand=144 MHz\r\n"
                               "[QSORecords;5]\r\n";
    const std::string targetHeader =
        "ZVDAT;2;Kontest Wertungsgr. C\r\n"
        "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";
    writeFile(dir_.file("keys"), "");
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        writeFile(dir_.file("x.dat"), "OLD\n");
        ::unlink(dir_.file("fifo").c_str());
        ASSERT_EQ(::mkfifo(dir_.file("fifo").c_str(), 0600), 0);
        // Held open, so that the run waits for more instead of seeing the end.
        const int writer = ::open(dir_.file("fifo").c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, header.data(), header.size()),
                  static_cast<ssize_t>(header.size()));
        testing::StartOptions options;
        const std::string errors = dir_.file("errors");
        options.inChild = [&errors] {
            const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDERR_FILENO);
        };
        const pid_t pid = testing::startProgram({"-g", "C", "fifo", "x.dat"}, dir_.file("keys"),
                                                dir_.path(), options);
        const std::string temporary = dir_.file(".x.dat.meridox-" + std::to_string(pid));
        ASSERT_TRUE(testing::waitUntil([&] { return readFile(temporary) == targetHeader; }));
        ASSERT_EQ(::kill(pid, signalNumber), 0);
        const testing::ProgramEnd end = testing::waitForProgramEnd(pid);
        ::close(writer);
        EXPECT_FALSE(end.hung);
        EXPECT_EQ(end.exitStatus, 128 + signalNumber);
        EXPECT_EQ(file("x.dat"), "OLD\n");
        EXPECT_EQ(readFile(errors),
                  "meridox: x.dat: nicht geschrieben, der alte Inhalt bleibt (Programm "
                  "abgebrochen)\n");
        EXPECT_EQ(temporaryFilesIn(dir_.path()), "");
    }
}

// The data file is written where the chain of links ends, the links stay
// links, and a replaced file keeps its mode.
TEST_F(ReplacedTarget, LinksStayLinksAndTheModeCarriesOver)
{
    ASSERT_EQ(run("mkdir data && ln -s hop.dat link.dat && ln -s data/real.dat hop.dat && "
                  "ln -s data/new.dat fresh.dat && printf 'old\\r\\n' > data/real.dat && "
                  "chmod 640 data/real.dat && printf 'old\\r\\n' > own.dat && chmod 604 own.dat"),
              0);
    struct Case {
        const char* target;
        const char* written;  // where the data file is written
        mode_t mode;
    };
    const mode_t created = 0666 & ~0022;  // the shell's umask is set below
    const Case cases[] = {
        {"link.dat", "data/real.dat", 0640},
        {"fresh.dat", "data/new.dat", created},
        {"own.dat", "own.dat", 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(run(std::string("umask 022; $M -q -g C a.log ") + c.target + " > /dev/null"), 0);
        EXPECT_EQ(file(c.written), sampleTarget);
        struct stat status {};
        ASSERT_EQ(::stat(dir_.file(c.written).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    for (const char* link : {"link.dat", "hop.dat", "fresh.dat"}) {
        EXPECT_TRUE(fs::is_symlink(dir_.file(link))) << link;
    }
    EXPECT_EQ(temporaryFilesIn(dir_.path()), "");
}

// A target that is not a regular file is written where it is.
TEST_F(ReplacedTarget, DevNullAndAFifoAreWrittenDirectly)
{
    EXPECT_EQ(run("$M -q -g C a.log /dev/null > /dev/null"), 0);
    EXPECT_EQ(temporaryFilesIn("/dev"), "");
    // Its reader is there before the run, and the data file fits in the pipe.
    ASSERT_EQ(::mkfifo(dir_.file("out.fifo").c_str(), 0600), 0);
    const int reader = ::open(dir_.file("out.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(run("$M -q -g C a.log out.fifo > /dev/null"), 0);
    std::string got(sampleTarget.size() + 1, '\0');
    const ssize_t count = ::read(reader, got.data(), got.size());
    ::close(reader);
    got.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    EXPECT_EQ(got, sampleTarget);
    EXPECT_TRUE(fs::is_fifo(dir_.file("out.fifo")));
    EXPECT_EQ(temporaryFilesIn(dir_.path()), "");
}

// `meridox -g C a.log T.dat & meridox -g E a.log T.dat &`, ten times, on a
// target that is new the first time: each time T.dat is the whole data file
// of one of them, and a run is refused only while the other holds it.
TEST_F(ReplacedTarget, TwoRunsOnOneTargetLeaveAWholeFile)
{
    std::string groupE = sampleTarget;
    groupE.replace(groupE.find("Wertungsgr. C\r\nC;"), 17, "Wertungsgr. E\r\nE;");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run("$M -q -g C a.log T.dat > /dev/null 2>&1 & c=$!; "
                      "$M -q -g E a.log T.dat > /dev/null 2>&1 & e=$!; "
                      "wait $c; sc=$?; wait $e; se=$?; "
                      "[ $sc -le 1 ] && [ $se -le 1 ] && [ $((sc + se)) -le 1 ]"),
                  0);
        const std::string written = file("T.dat");
        EXPECT_TRUE(written == sampleTarget || written == groupE) << written;
        EXPECT_EQ(temporaryFilesIn(dir_.path()), "");
    }
}

}  // namespace
}  // namespace meridox
