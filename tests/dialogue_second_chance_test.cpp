// The dialogue in a real terminal (tmux) forgives a typo: a directory
// without logs and a source that is not there are asked for again, and a
// name typed as the listing shows it gets no second extension.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/program_runner.hpp"
#include "support/tmux_session.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::TempDirectory;
using testing::TmuxSession;
using testing::writeFile;

// Walks through one whole session. Each answer is sent only after its question has appeared on the
// screen, since keys sent too early could land in the wrong question.
TEST(DialogueSecondChance, DirectoryAndSourceAskedAgainNamesTakenAsTyped)
{
    if (!TmuxSession::available()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), readFile(examples + "07099601.log"));
    ASSERT_EQ(mkdir(dir.file("empty").c_str(), 0755), 0);
    // The echo shows the exit status on the screen, and the sleep keeps the session alive after
    // the program ends so that its last screen can still be read.
    TmuxSession session(std::string(MERIDOX_BINARY) + "; echo \"[status $?]\"; sleep 600",
                        dir.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Pfad angeben z.B.: "));
    // Relative to the directory the session was started in, where the empty directory was just
    // made.
    session.type("empty/");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Keine Datei empty/*.log gefunden")) << session.screen();
    // The directory question again, not the source question.
    ASSERT_TRUE(session.waitFor("gefunden\nPfad angeben z.B.: " + dir.path() + "/ ?"))
        << session.screen();
    // Only meaningful after the wait above: once the path question is back, a source question
    // asked in between would already be visible.
    EXPECT_EQ(session.screen().find("Zu Lesende Datei"), std::string::npos);
    // Enter alone takes the path offered in the question, the directory that holds the log.
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Bytes free")) << session.screen();
    ASSERT_TRUE(session.waitFor("Zu Lesende Datei")) << session.screen();
    // One digit short of 07099601, so the name with .LOG added matches no file.
    session.type("0709961");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor(dir.path() +
                                "/0709961.LOG nicht gefunden\n"
                                "Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ?"))
        << session.screen();
    // The target name must not be asked for until a source has been found.
    EXPECT_EQ(session.screen().find("Zorvikdateinamen"), std::string::npos);
    session.type("07099601.log");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Zorvikdateinamen")) << session.screen();
    session.type("ZV960907.dat");
    session.sendKeys("Enter");
    ASSERT_TRUE(
        session.waitFor("Gelesen wird von    07099601.log\n"
                        "Geschrieben wird in ZV960907.dat\n"))
        << session.screen();
    ASSERT_TRUE(session.waitFor("SO/MO")) << session.screen();
    session.type("C");
    session.sendKeys("Enter");
    // Waits for the end and checks the exit status at once; the closing lines compared next are
    // complete by then.
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    EXPECT_NE(session.screen().find("Datei 07099601.log zu Ende\n"
                                    "11 Datensätze geschrieben, 3 Fehlermeldungen\n\n"
                                    "Ende des Programms\n"),
              std::string::npos)
        << session.screen();
    // The output must equal the stored example byte for byte, under exactly the name that was
    // typed.
    EXPECT_EQ(readFile(dir.file("ZV960907.dat")), readFile(examples + "ZV960907.DAT"));
    EXPECT_FALSE(fileExists(dir.file("ZV960907.dat.DAT")));
}

}  // namespace
}  // namespace meridox
