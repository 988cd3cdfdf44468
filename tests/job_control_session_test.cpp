// The real program as a job of an interactive shell in a real terminal
// (tmux): suspended and continued, and interrupted inside a shell loop. The
// shell (sh) leaves the terminal settings alone, so what it reads with stty
// while the program is stopped is what the program left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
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

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class JobControlSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ShellSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        writeFile(dir_.file("a.log"), sourceLog);
        session_ = std::make_unique<ShellSession>("sh -i", dir_.path());
        ASSERT_TRUE(session_->waitFor("P> "));
    }

    TempDirectory dir_;
    std::unique_ptr<ShellSession> session_;
};

TEST_F(JobControlSession, CtrlZStopsWithTheTerminalsOwnSettingsAndTheAnswerIsKept)
{
    ShellSession& session = *session_;
    ASSERT_TRUE(session.runAndWait("stty -g > before.stty", "before"));
    session.run(std::string(MERIDOX_BINARY) + " a.log b.dat");
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO"));
    session.type("E");
    ASSERT_TRUE(session.waitFor("? E"));
    session.sendKeys("C-z");
    ASSERT_TRUE(session.waitFor("Stopped")) << session.screen();
    ASSERT_TRUE(session.runAndWait("stty -g > stopped.stty", "stopped"));
    EXPECT_EQ(readFile(dir_.file("stopped.stty")), readFile(dir_.file("before.stty")));

    session.run("fg");
    // The answer's line is drawn again below what the shell wrote.
    ASSERT_TRUE(testing::waitUntil([&] { return occurrences(session.screen(), "? E") == 2; }))
        << session.screen();
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Ende des Programms")) << session.screen();
    ASSERT_TRUE(session.runAndWait("stty -g > after.stty", "after"));
    EXPECT_EQ(readFile(dir_.file("after.stty")), readFile(dir_.file("before.stty")));
    // What was typed before the stop is the answer.
    EXPECT_EQ(readFile(dir_.file("b.dat")).substr(0, 31), "ZVDAT;2;Kontest Wertungsgr. E\r\n");
}

TEST_F(JobControlSession, SigtstpFromOutsideThenFgGivesTheKeysBackOneByOne)
{
    ShellSession& session = *session_;
    ASSERT_TRUE(session.runAndWait("stty -g > before.stty", "before"));
    const termios before = session.paneSettings();
    session.run("sh -c 'echo $$ > pid; exec " + std::string(MERIDOX_BINARY) + "'");
    ASSERT_TRUE(session.waitFor("Programmende!"));
    const pid_t pid = std::stoi(readFile(dir_.file("pid")));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(session.waitFor("Stopped")) << session.screen();
    ASSERT_TRUE(session.runAndWait("stty -g > stopped.stty", "stopped"));
    EXPECT_EQ(readFile(dir_.file("stopped.stty")), readFile(dir_.file("before.stty")));

    session.run("fg");
    ASSERT_TRUE(testing::waitUntil([&] { return (session.paneSettings().c_lflag & ICANON) == 0; }));
    // Esc alone ends the help screen: the keys come one by one again.
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("Ende des Programms")) << session.screen();
    ASSERT_TRUE(session.runAndWait("stty -g > after.stty", "after"));
    EXPECT_EQ(readFile(dir_.file("after.stty")), readFile(dir_.file("before.stty")));
    EXPECT_EQ(session.paneSettings().c_lflag, before.c_lflag);
    EXPECT_EQ(session.screen().find("^["), std::string::npos) << session.screen();
}

TEST_F(JobControlSession, CtrlCEndsByItsSignalSoThatTheShellLoopStops)
{
    ShellSession& session = *session_;
    session.run(std::string("for f in b c; do ") + MERIDOX_BINARY +
                " a.log $f.dat; echo \"[ran $f]\"; done");
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO"));
    session.type("E");
    ASSERT_TRUE(session.waitFor("? E"));
    session.sendKeys("C-c");
    ASSERT_TRUE(session.runAndWait("echo $?", "after")) << session.screen();
    const std::string screen = session.screen();
    // The shell saw the interrupt: no second run, the status of Ctrl+C, and
    // the prompt below the answer.
    EXPECT_EQ(screen.find("[ran b]"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Programmende!"), std::string::npos) << screen;
    const std::size_t answer = screen.find("? E\n");
    ASSERT_NE(answer, std::string::npos) << screen;
    // The shell may add an empty line of its own after an interrupted job.
    const std::string below = screen.substr(answer + 4);
    EXPECT_TRUE(below.starts_with("P> echo $?") || below.starts_with("\nP> echo $?")) << screen;
    EXPECT_NE(screen.find("\n130\n"), std::string::npos) << screen;
    EXPECT_FALSE(fileExists(dir_.file("b.dat")));
    EXPECT_FALSE(fileExists(dir_.file("c.dat")));
}

}  // namespace
}  // namespace meridox
