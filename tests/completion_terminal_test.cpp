// The bash completion as a user meets it: Tab in an interactive bash on a real
// terminal, with the completion file sourced.
#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.hpp"
#include "support/tmux_session.hpp"

namespace meridox {
namespace {

using testing::TempDirectory;
using testing::TmuxSession;
using testing::writeFile;

void sourceCompletion(TmuxSession& session)
{
    session.type(std::string("PS1='$ '; source ") + MERIDOX_SOURCE_DIR + "/completion/meridox");
    session.sendKeys("Enter");
}

TEST(CompletionTerminal, TabCompletesALogThenTheDataFile)
{
    if (!TmuxSession::available()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempDirectory dir;
    writeFile(dir.file("07099601.LOG"), "");
    writeFile(dir.file("07099601.txt"), "");
    writeFile(dir.file("ZV960907.DAT"), "");
    TmuxSession session("exec bash --norc --noprofile -i", dir.path());
    sourceCompletion(session);
    // The .txt beside the log leaves only the log for the first word.
    session.type("meridox 0709");
    session.sendKeys("Tab");
    ASSERT_TRUE(session.waitFor("$ meridox 07099601.LOG")) << session.screen();
    // Typed right after the blank that the completion added.
    session.type("ZV");
    session.sendKeys("Tab");
    EXPECT_TRUE(session.waitFor("$ meridox 07099601.LOG ZV960907.DAT")) << session.screen();
}

TEST(CompletionTerminal, TabCompletesTheGroupOptionWithoutABlankThenTheLog)
{
    if (!TmuxSession::available()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempDirectory dir;
    writeFile(dir.file("07099601.LOG"), "");
    TmuxSession session("exec bash --norc --noprofile -i", dir.path());
    sourceCompletion(session);
    session.type("meridox --gr");
    session.sendKeys("Tab");
    ASSERT_TRUE(session.waitFor("$ meridox --group=")) << session.screen();
    session.type("e 07");
    session.sendKeys("Tab");
    EXPECT_TRUE(session.waitFor("$ meridox --group=e 07099601.LOG")) << session.screen();
}

}  // namespace
}  // namespace meridox
