// The real program as a job of an interactive shell in a real terminal
// (tmux): a stopped conversion ended with kill %1 or run on with bg (bash,
// whose job control the user has), and the terminal that every signal and
// a vanished screen leave behind (sh, which leaves the settings alone, so
// that what stty reads afterwards is what the program left).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "support/program_runner.hpp"
#include "support/shell_session.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::ShellSession;
using testing::TempDirectory;
using testing::writeFile;

const std::string sourceLog =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
    "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n";
const std::string targetOf =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n"
    "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n";

class TerminalJobs : public ::testing::Test {
protected:
    void start(const std::string& shell)
    {
        if (!ShellSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        writeFile(dir_.file("a.log"), sourceLog);
        session_ = std::make_unique<ShellSession>(shell, dir_.path());
        ASSERT_TRUE(session_->waitFor("P> "));
    }
    [[nodiscard]] bool paneIsRaw() const
    {
        return (session_->paneSettings().c_lflag & ICANON) == 0;
    }
    // Whether another program could take the target now.
    [[nodiscard]] bool targetFree(const std::string& name) const
    {
        const int fd = ::open(dir_.file(name).c_str(), O_RDWR);
        if (fd < 0) {
            return false;
        }
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    }
    // Starts a conversion of the FIFO f.log into b.dat and stops it with
    // Ctrl+Z while it waits for the FIFO's lines; returns the FIFO's writing end.
    int startAndStopAConversion()
    {
        if (::mkfifo(dir_.file("f.log").c_str(), 0600) != 0) {
            return -1;
        }
        // Held open, so that the read waits instead of seeing the end.
        const int writer = ::open(dir_.file("f.log").c_str(), O_RDWR | O_NONBLOCK);
        writeFile(dir_.file("b.dat"), "old\r\n");
        session_->run(std::string(MERIDOX_BINARY) + " f.log b.dat");
        if (!session_->waitFor("Programmende!")) {
            return writer;
        }
        session_->sendKeys("Enter");
        if (!session_->waitFor("SO/MO")) {
            return writer;
        }
        session_->sendKeys("Enter");
        // The target is locked once the file beside it exists.
        if (testing::waitUntil([&] { return !testing::temporaryFilesIn(dir_.path()).empty(); })) {
            session_->sendKeys("C-z");
        }
        return writer;
    }

    TempDirectory dir_;
    std::unique_ptr<ShellSession> session_;
};

const char* const bash = "bash --norc --noprofile -i";

TEST_F(TerminalJobs, KillOfAStoppedJobEndsItAndFreesTheTarget)
{
    start(bash);
    const int writer = startAndStopAConversion();
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(session_->waitFor("Stopped")) << session_->screen();
    EXPECT_FALSE(targetFree("b.dat"));
    session_->run("kill %1");
    // Ended, and with it the run: the file it was writing is gone again.
    EXPECT_TRUE(testing::waitUntil([&] { return testing::temporaryFilesIn(dir_.path()).empty(); }))
        << session_->screen();
    ASSERT_TRUE(session_->runAndWait("jobs -l", "jobs")) << session_->screen();
    EXPECT_NE(session_->screen().find("Terminated"), std::string::npos) << session_->screen();
    EXPECT_EQ(session_->screen().find("tty output"), std::string::npos) << session_->screen();
    // Nothing was converted, and nothing is held.
    EXPECT_EQ(readFile(dir_.file("b.dat")), "old\r\n");
    EXPECT_TRUE(targetFree("b.dat"));
    ::close(writer);
}

// A conversion broken off after its first record: standard error says that
// its data file is as it was, new (Ctrl+C) or there before (kill %1).
TEST_F(TerminalJobs, AnInterruptedConversionSaysItsDataFileIsAsItWas)
{
    start(bash);
    for (const bool byKill : {false, true}) {
        SCOPED_TRACE(byKill ? "kill %1" : "Ctrl+C");
        ASSERT_EQ(::mkfifo(dir_.file("07099601.log").c_str(), 0600), 0);
        if (byKill) {
            writeFile(dir_.file("ZV960907.DAT"), "old\r\n");
        }
        // Held open, so that the read waits for more instead of seeing the end.
        const int writer = ::open(dir_.file("07099601.log").c_str(), O_RDWR | O_NONBLOCK);
        // Blank lines make it the 20 lines and more than the 512 bytes that
        // the run waits for before its first line (UTF-16, an EDI log).
        std::string held = sourceLog;
        for (int line = 0; line < 18; ++line) {
            held += std::string(30, ' ') + "\r\n";
        }
        ASSERT_EQ(::write(writer, held.data(), held.size()), static_cast<ssize_t>(held.size()));
        session_->run("clear; " + std::string(MERIDOX_BINARY) + " -f 07099601.log 2> errors");
        ASSERT_TRUE(session_->waitFor("19960907;1403;QQ1ABC")) << session_->screen();
        if (byKill) {
            session_->sendKeys("C-z");
            ASSERT_TRUE(session_->waitFor("Stopped")) << session_->screen();
            session_->run("kill %1");
        } else {
            session_->sendKeys("C-c");
        }
        const std::string line =
            byKill ? "meridox: ZV960907.DAT: nicht geschrieben, der alte Inhalt bleibt (Programm "
                     "abgebrochen)\n"
                   : "meridox: ZV960907.DAT: nicht angelegt (Programm abgebrochen)\n";
        EXPECT_TRUE(testing::waitUntil([&] { return readFile(dir_.file("errors")) == line; }))
            << readFile(dir_.file("errors"));
        EXPECT_EQ(fileExists(dir_.file("ZV960907.DAT")), byKill);
        if (byKill) {
            EXPECT_EQ(readFile(dir_.file("ZV960907.DAT")), "old\r\n");
        }
        ASSERT_TRUE(session_->runAndWait("jobs", "jobs")) << session_->screen();
        EXPECT_EQ(testing::temporaryFilesIn(dir_.path()), "");
        ::close(writer);
        for (const char* name : {"07099601.log", "ZV960907.DAT", "errors"}) {
            ::unlink(dir_.file(name).c_str());
        }
    }
}

TEST_F(TerminalJobs, BgLetsAStoppedConversionRunOn)
{
    start(bash);
    const int writer = startAndStopAConversion();
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(session_->waitFor("Stopped")) << session_->screen();
    ASSERT_TRUE(session_->runAndWait("bg", "bg")) << session_->screen();
    // The source's lines come while the job runs in the background.
    ASSERT_EQ(::write(writer, sourceLog.data(), sourceLog.size()),
              static_cast<ssize_t>(sourceLog.size()));
    ::close(writer);
    ASSERT_TRUE(session_->runAndWait("wait %1; echo \"status $?\"", "waited"))
        << session_->screen();
    EXPECT_NE(session_->screen().find("status 0"), std::string::npos) << session_->screen();
    EXPECT_EQ(session_->screen().find("tty output"), std::string::npos) << session_->screen();
    EXPECT_EQ(readFile(dir_.file("b.dat")), targetOf);
}

TEST_F(TerminalJobs, RawModeComesBackOnlyInTheForeground)
{
    start(bash);
    session_->run(std::string(MERIDOX_BINARY) + " a.log b.dat");
    ASSERT_TRUE(session_->waitFor("Programmende!"));
    session_->sendKeys("Enter");
    ASSERT_TRUE(session_->waitFor("SO/MO"));
    session_->sendKeys("C-z");
    ASSERT_TRUE(session_->waitFor("Stopped")) << session_->screen();
    // In the background it runs on, waiting for the keyboard.
    ASSERT_TRUE(session_->runAndWait("bg; sleep 1; jobs -l", "jobs")) << session_->screen();
    EXPECT_NE(session_->screen().find("Running"), std::string::npos) << session_->screen();
    EXPECT_EQ(session_->screen().find("tty output"), std::string::npos) << session_->screen();
    session_->run("fg");
    ASSERT_TRUE(testing::waitUntil([&] { return paneIsRaw(); })) << session_->screen();
    session_->type("E");
    session_->sendKeys("Enter");
    ASSERT_TRUE(session_->waitFor("Ende des Programms")) << session_->screen();
    EXPECT_EQ(readFile(dir_.file("b.dat")).substr(0, 31), "ZVDAT;2;Kontest Wertungsgr. E\r\n");
}

// Every signal that ends the program leaves the terminal as it was before.
TEST_F(TerminalJobs, EveryFatalSignalGivesTheTerminalBack)
{
    start("sh -i");
    ASSERT_TRUE(session_->runAndWait("stty -g > before.stty", "before"));
    const std::pair<const char*, int> signals[] = {
        {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM},   {"VTALRM", SIGVTALRM},
        {"PROF", SIGPROF}, {"XCPU", SIGXCPU}, {"RTMIN", SIGRTMIN}, {"SEGV", SIGSEGV},
        {"ABRT", SIGABRT}, {"TERM", SIGTERM},
    };
    for (const auto& [name, number] : signals) {
        SCOPED_TRACE(name);
        ::unlink(dir_.file("pid").c_str());
        session_->run("sh -c 'echo $$ > pid; exec " + std::string(MERIDOX_BINARY) + "'");
        ASSERT_TRUE(session_->waitFor("Programmende!"));
        ASSERT_TRUE(
            testing::waitUntil([&] { return fileExists(dir_.file("pid")) && paneIsRaw(); }));
        const pid_t pid = std::stoi(readFile(dir_.file("pid")));
        ASSERT_EQ(::kill(pid, number), 0);
        // What is typed next must reach the shell, not the program.
        ASSERT_TRUE(testing::waitUntil([pid] { return ::kill(pid, 0) != 0; }));
        // Typed at a terminal left raw, the shell would see no line end.
        const std::string mark = std::string("st") + name;
        ASSERT_TRUE(session_->runAndWait("echo \"status $?\" > status; stty -g > after.stty", mark))
            << session_->screen();
        EXPECT_EQ(readFile(dir_.file("status")), "status " + std::to_string(128 + number) + "\n");
        EXPECT_EQ(readFile(dir_.file("after.stty")), readFile(dir_.file("before.stty")));
        session_->run("clear");
        ASSERT_TRUE(testing::waitUntil(
            [&] { return session_->screen().find("Programmende!") == std::string::npos; }));
    }
}

// A screen output that has gone (a pipe whose reader ends) ends the wait at
// the prompt, with the terminal given back, its line and status 6.
TEST_F(TerminalJobs, ScreenPipeThatClosesEndsTheWait)
{
    start("sh -i");
    ASSERT_TRUE(session_->runAndWait("stty -g > before.stty", "before"));
    ASSERT_TRUE(session_->runAndWait(
        "{ " + std::string(MERIDOX_BINARY) + " a.log x.dat; echo $? > status; } | head -c 1; echo",
        "ended"))
        << session_->screen();
    EXPECT_EQ(readFile(dir_.file("status")), "6\n");
    EXPECT_NE(session_->screen().find("meridox: Standardausgabe: nicht vollst\xc3\xa4ndig"),
              std::string::npos)
        << session_->screen();
    ASSERT_TRUE(session_->runAndWait("stty -g > after.stty", "after"));
    EXPECT_EQ(readFile(dir_.file("after.stty")), readFile(dir_.file("before.stty")));
    EXPECT_FALSE(fileExists(dir_.file("x.dat")));
}

}  // namespace
}  // namespace meridox
