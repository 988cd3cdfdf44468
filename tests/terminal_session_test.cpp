// The real program in a real terminal (tmux): raw keys, the screen, and the
// terminal handed back as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "support/program_runner.hpp"
#include "support/tmux_session.hpp"

namespace meridox {
namespace {

using testing::readFile;
using testing::TempDirectory;
using testing::TmuxSession;
using testing::writeFile;

// Runs the program between two readings of the terminal settings, then keeps
// the pane open so that the screen can be read.
std::string wrapped(const std::string& arguments)
{
    // The status shows only once the settings after the run are on file. The
    // shell shares the terminal's Ctrl+C with the program and would end with
    // it, as a script should; its trap keeps it going (and, unlike an ignored
    // signal, is not handed on to the program).
    return std::string("trap : INT; stty -g > before.stty; ") + MERIDOX_BINARY + " " + arguments +
           "; status=$?; stty -g > after.stty; echo \"[status $status]\"; sleep 600";
}

class TerminalSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
    TempDirectory dir_;
};

TEST_F(TerminalSession, HelpScreenIgnoresOtherKeysAndEndsOnEsc)
{
    TmuxSession session(wrapped(""), dir_.path());
    ASSERT_TRUE(session.waitFor("Bitte <CR> Taste drücken, <ESC> = Programmende!"));
    const std::string help = session.screen();
    EXPECT_NE(help.find("MERIDOX wandelt Logbücher ins zorvik-Format"), std::string::npos);
    session.sendKeys("Up Down Left Right Home End F1 x Space");
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    const std::string screen = session.screen();
    EXPECT_NE(screen.find("Bitte <CR> Taste drücken, <ESC> = Programmende!\n"
                          "\n"
                          "Ende des Programms\n"
                          "[status 0]"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Pfad"), std::string::npos);
    EXPECT_EQ(readFile(dir_.file("before.stty")), readFile(dir_.file("after.stty")));
}

TEST_F(TerminalSession, DirectoryPromptListingAndLineEditing)
{
    for (const char* name : {"01079001.log", "02079001.LOG", "03079001.log", "04079001.log",
                             "05079001.log", "a-very-long-contest-name.log", "notes.txt"}) {
        writeFile(dir_.file(name), "");
    }
    TmuxSession session(wrapped(""), dir_.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Pfad angeben z.B.: "));
    // capture-pane drops the blank at the end of a line.
    EXPECT_NE(session.screen().find("Pfad angeben z.B.: " + dir_.path() + "/ ?\n"),
              std::string::npos)
        << session.screen();
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Bytes free")) << session.screen();
    const std::string listing = session.screen();
    EXPECT_NE(listing.find("01079001.log      02079001.LOG      03079001.log      "
                           "04079001.log\n"
                           "05079001.log      a-very-long-contest-name.log\n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("notes.txt"), std::string::npos);

    // Backspace, Left and Esc edit the answer on the screen too.
    session.type("0107");
    session.sendKeys("BSpace BSpace");
    session.type("xyz");
    ASSERT_TRUE(session.waitFor("? 01xyz"));
    // A lone Esc counts once no more bytes follow it for a moment; typing on
    // at once would make it the start of an escape sequence.
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("'01079001') ?\n"));
    session.type("0107900");
    session.sendKeys("Left");
    session.type("01");
    ASSERT_TRUE(session.waitFor("'01079001') ? 0107900"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Zorvikdateinamen")) << session.screen();
    EXPECT_NE(session.screen().find("(Quelle, ohne .LOG; z.B. '01079001') ? 01079001\n"),
              std::string::npos)
        << session.screen();
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    EXPECT_EQ(readFile(dir_.file("before.stty")), readFile(dir_.file("after.stty")));
}

TEST_F(TerminalSession, CtrlCEndsTheProgramAndRestoresTheTerminal)
{
    TmuxSession session(wrapped("a.log b.dat"), dir_.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO"));
    session.type("E");
    session.sendKeys("C-c");
    ASSERT_TRUE(session.waitFor("[status 130]")) << session.screen();
    const std::string screen = session.screen();
    EXPECT_EQ(screen.find("Ende des Programms"), std::string::npos) << screen;
    // What follows the program starts in a line of its own.
    EXPECT_NE(screen.find("? E\n[status 130]"), std::string::npos) << screen;
    EXPECT_EQ(readFile(dir_.file("before.stty")), readFile(dir_.file("after.stty")));
    EXPECT_FALSE(testing::fileExists(dir_.file("b.dat")));
}

const std::string headerBlock =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
    "Seite     : 1\r\n";
const std::string contacts =
    "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n"
    "07.09.1996   14:07   QQ2CBA/P       59002     57011     JO54VC      663\r\n";
const std::string records =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n"
    "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n"
    "19960907;1407;QQ2CBA/P;59;2;57;11;;JO54VC;663;1;;;;\r\n";

TEST_F(TerminalSession, CtrlCInTheMiddleOfARunEndsItWithTheOldFileKept)
{
    // The source is a pipe that the test keeps open, so the run waits for
    // more after the first records: Ctrl+C comes in the middle of it.
    ASSERT_EQ(mkfifo(dir_.file("a.log").c_str(), 0600), 0);
    const int writer = open(dir_.file("a.log").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // The 20 lines and more than the 512 bytes that the run waits for before
    // its first line (UTF-16, an EDI log).
    const std::string lastContact =
        "07.09.1996   14:31   QQ3MM/M        55005     53008     JN58WD      19\r\n";
    std::string firstPart = headerBlock;
    for (int copy = 0; copy < 9; ++copy) {
        firstPart += contacts;
    }
    firstPart += lastContact;
    ASSERT_GT(firstPart.size(), 512U);
    ASSERT_GE(std::count(firstPart.begin(), firstPart.end(), '\n'), 20);
    ASSERT_EQ(write(writer, firstPart.data(), firstPart.size()),
              static_cast<ssize_t>(firstPart.size()));
    writeFile(dir_.file("b.dat"), "old\r\n");
    TmuxSession session(wrapped("a.log b.dat"), dir_.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO"));
    session.type("C");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("19960907;1431;QQ3MM/M")) << session.screen();
    session.sendKeys("C-c");
    ASSERT_TRUE(session.waitFor("[status 130]")) << session.screen();
    close(writer);
    EXPECT_EQ(session.screen().find("Ende"), std::string::npos) << session.screen();
    EXPECT_NE(
        session.screen().find(
            "meridox: b.dat: nicht geschrieben, der alte Inhalt bleibt (Programm abgebrochen)"),
        std::string::npos)
        << session.screen();
    EXPECT_EQ(readFile(dir_.file("before.stty")), readFile(dir_.file("after.stty")));
    EXPECT_EQ(readFile(dir_.file("b.dat")), "old\r\n");
    EXPECT_EQ(testing::temporaryFilesIn(dir_.path()), "");
}

TEST_F(TerminalSession, ControlBytesInNamesAndLogAreShownNeverObeyed)
{
    // Escape sequences, a bell, and bytes that are no UTF-8.
    for (const char* name : {"a\x1b[2Jb.log", "c\a.log", "\xff\xfe.log"}) {
        writeFile(dir_.file(name), "");
    }
    writeFile(dir_.file("x.log"),
              headerBlock +
                  "07.09.1996   14:03   QQ1\x1b[2J\a\x1b]0;t\aE   59001     59003     "
                  "JO40XP      325\r\n");
    TmuxSession session(wrapped(""), dir_.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Pfad angeben"));
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Bytes free")) << session.screen();
    const std::string listing = session.screen();
    for (const char* shown : {"a\u2190[2Jb  .log", "c\u2022      .log", "??      .log"}) {
        EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;
    }
    session.type("x");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Zorvikdateinamen"));
    session.type("y");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO"));
    session.type("C");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    const std::string screen = session.screen();
    // Had the log's ESC [ 2 J been obeyed, the table above would be gone.
    EXPECT_NE(screen.find("N:  76 GHz"), std::string::npos) << screen;
    EXPECT_NE(screen.find("QQ1\u2190[2J\u2022\u2190]0;t\u2022E"), std::string::npos) << screen;
    EXPECT_EQ(readFile(dir_.file("before.stty")), readFile(dir_.file("after.stty")));
}

TEST_F(TerminalSession, AltAndALetterIsOneKeyWithoutACharacter)
{
    writeFile(dir_.file("a.log"), headerBlock + contacts);
    TmuxSession session(wrapped("a.log b.dat"), dir_.path());
    ASSERT_TRUE(session.waitFor("Programmende!"));
    // Taken as Esc and x, Alt+X would end the program here.
    session.sendKeys("M-x");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("SO/MO")) << session.screen();
    // Taken as Esc and E, Alt+Shift+E would give scoring group E.
    session.sendKeys("M-E");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("[status 0]")) << session.screen();
    EXPECT_EQ(readFile(dir_.file("b.dat")), records);
}

// Up or Home typed between ZV and 96 gives code 0 in the name, which no file
// name can carry: refused, and no file ZV created.
TEST_F(TerminalSession, SpecialKeyTypedIntoANameIsRefused)
{
    writeFile(dir_.file("07099601.log"), headerBlock);
    for (const char* key : {"Up", "Home"}) {
        SCOPED_TRACE(key);
        TmuxSession session(wrapped(""), dir_.path());
        ASSERT_TRUE(session.waitFor("Programmende!"));
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("Pfad angeben"));
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("Zu Lesende Datei"));
        session.type("07099601");
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("Zorvikdateinamen"));
        session.type("ZV");
        session.sendKeys(key);
        session.type("96");
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("SO/MO"));
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("[status 1]")) << session.screen();
        EXPECT_NE(session.screen().find("nicht generierbar!"), std::string::npos)
            << session.screen();
        EXPECT_FALSE(testing::fileExists(dir_.file("ZV")));
        EXPECT_FALSE(testing::fileExists(dir_.file("ZV 96.DAT")));
        EXPECT_FALSE(testing::fileExists(dir_.file("ZV96.DAT")));
    }
}

}  // namespace
}  // namespace meridox
