#include "console/console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/key_decoder.hpp"
#include "process/stop_request.hpp"
#include "text/cp437.hpp"

namespace meridox {
namespace {

void writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
}

// Whatever can be read from fd without waiting.
std::string readAvailable(int fd)
{
    std::string out;
    char chunk[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) {
            return out;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return out;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

// Reads from fd until text ends with the expected tail; used where another
// thread or the terminal driver delivers the bytes.
std::string readUntilEnd(int fd, const std::string& tail)
{
    std::string out;
    char chunk[4096];
    while (out.size() < tail.size() ||
           out.compare(out.size() - tail.size(), tail.size(), tail) != 0) {
        pollfd p{fd, POLLIN, 0};
        // A generous bound only so that a broken build fails instead of hanging.
        if (::poll(&p, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
}

// A console between two pipes: the test types into one and reads the
// transcript from the other.
class ConsoleOnPipes : public ::testing::Test {
protected:
    ConsoleOnPipes()
    {
        clearStopRequest();
        if (::pipe(keyboard_) != 0 || ::pipe(screen_) != 0) {
            std::abort();
        }
        reopen(10);
    }
    ~ConsoleOnPipes() override
    {
        console_.reset();
        for (const int fd : {keyboard_[0], keyboard_[1], screen_[0], screen_[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        clearStopRequest();
    }

    void reopen(int width)
    {
        console_ = std::make_unique<Console>(keyboard_[0], screen_[1], width);
    }
    // The keys come from a terminal in raw mode instead, which sends escape
    // sequences; the transcript still goes into the pipe.
    void typeOnATerminal(int width)
    {
        console_.reset();
        for (int& fd : keyboard_) {
            ::close(fd);
        }
        keyboard_[1] = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (keyboard_[1] < 0 || ::grantpt(keyboard_[1]) != 0 || ::unlockpt(keyboard_[1]) != 0) {
            std::abort();
        }
        keyboard_[0] = ::open(::ptsname(keyboard_[1]), O_RDWR | O_NOCTTY);
        termios raw{};
        if (keyboard_[0] < 0 || ::tcgetattr(keyboard_[0], &raw) != 0) {
            std::abort();
        }
        ::cfmakeraw(&raw);
        ::tcsetattr(keyboard_[0], TCSANOW, &raw);
        reopen(width);
    }
    Console& console() { return *console_; }
    void type(const std::string& bytes) { writeAll(keyboard_[1], bytes); }
    void closeKeyboard()
    {
        ::close(keyboard_[1]);
        keyboard_[1] = -1;
    }
    std::string transcript()
    {
        console_->flush();
        return readAvailable(screen_[0]);
    }
    std::string unflushedScreen() { return readAvailable(screen_[0]); }
    int screenFd() const { return screen_[0]; }
    int keyboardFd() const { return keyboard_[1]; }

    template <typename Operation>
    StopCause stopCauseOf(Operation operation)
    {
        try {
            operation();
        } catch (const StopRequested& stop) {
            return stop.cause();
        }
        return StopCause::none;
    }

private:
    int keyboard_[2] = {-1, -1};
    int screen_[2] = {-1, -1};
    std::unique_ptr<Console> console_;
};

TEST_F(ConsoleOnPipes, ShowTextWrapsAsTheScreenDoes)
{
    const struct {
        const char* name;
        std::vector<Text> texts;
        std::string shown;
        int column;
    } cases[] = {
        {"fits", {"abc"}, "abc", 4},
        {"moves to a new line", {"abc", "12345678"}, "abc\n12345678", 9},
        {"fills the rest exactly", {"abc", "1234567"}, "abc1234567\n", 1},
        {"longer than a line runs on", {"abc", "123456789012"}, "abc1234567\n89012", 6},
        {"a whole line", {"1234567890"}, "1234567890\n", 1},
        {"one more than a line", {"12345678901"}, "1234567890\n1", 2},
        {"last column free", {"abcdefghi", "x"}, "abcdefghix\n", 1},
        {"last column too small", {"abcdefghi", "xy"}, "abcdefghi\nxy", 3},
        {"empty text", {"abc", ""}, "abc", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen(10);
        for (const Text& text : c.texts) {
            console().showText(text);
        }
        EXPECT_EQ(console().column(), c.column);
        EXPECT_EQ(transcript(), c.shown);
    }
}

TEST_F(ConsoleOnPipes, NewLineAlwaysMoves)
{
    console().newLine();
    console().newLine();
    console().showText("ab");
    console().newLine();
    EXPECT_EQ(console().column(), 1);
    EXPECT_EQ(transcript(), "\n\nab\n");
}

TEST_F(ConsoleOnPipes, TranscriptShowsGlyphsAndNoEscapes)
{
    reopen(80);
    console().showText(Text("\x1b[2J\x01\x00\x84\x7f\xdb", 9));
    console().clearScreen();
    EXPECT_EQ(console().column(), 1);
    console().showText("x");
    const std::string shown = transcript();
    EXPECT_EQ(shown, "\u2190[2J\u263A \u00E4\u2302\u2588x");
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
}

// A single byte that is not its own glyph, wherever it stands in a long line,
// still shows as its glyph.
TEST_F(ConsoleOnPipes, OneGlyphByteAnywhereInALongLine)
{
    reopen(80);
    constexpr std::size_t length = 40;
    for (const int code : {0x01, 0x1f, 0x7f, 0x80, 0x84, 0xff}) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE(std::to_string(code) + " at " + std::to_string(at));
            Text line(length, 'a');
            line[at] = static_cast<char>(code);
            console().showLine(line);
            EXPECT_EQ(transcript(), std::string(at, 'a') +
                                        cp437Glyph(static_cast<unsigned char>(code)) +
                                        std::string(length - at - 1, 'a') + "\n");
        }
    }
}

// A line known to be printable ASCII wraps and moves as showLine does.
TEST_F(ConsoleOnPipes, AsciiLineShowsAsAnyLine)
{
    const struct {
        const char* name;
        Text before;
        Text line;
    } cases[] = {
        {"short, from the first column", "", "abc"},
        {"a whole line", "", "1234567890"},
        {"longer than a line", "", "123456789012"},
        {"after text on the line", "ab", "cdefghijk"},
        {"empty", "ab", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen(10);
        console().showText(c.before);
        console().showLine(c.line);
        const int column = console().column();
        const std::string shown = transcript();
        reopen(10);
        console().showText(c.before);
        console().showAsciiLine(c.line);
        EXPECT_EQ(console().column(), column);
        EXPECT_EQ(transcript(), shown);
    }
}

TEST_F(ConsoleOnPipes, WidthIsEightyWhenTheOutputIsNoTerminal)
{
    const Console plain(0, screenFd(), 0);
    EXPECT_EQ(plain.width(), 80);
}

TEST_F(ConsoleOnPipes, PollKeyDoesNotWait)
{
    EXPECT_EQ(console().pollKey(), "");
    // From a pipe, ESC is Esc and what follows it keys of their own.
    type("x\x1b[A\r\n");
    EXPECT_EQ(console().pollKey(), "x");
    EXPECT_EQ(console().pollKey(), "\x1b");
    EXPECT_EQ(console().pollKey(), "[");
    EXPECT_EQ(console().pollKey(), "A");
    EXPECT_EQ(console().pollKey(), "\r");
    EXPECT_EQ(console().pollKey(), "");
}

TEST_F(ConsoleOnPipes, WaitForKeyShowsWhatIsPendingFirst)
{
    console().showText("abc");
    type("x");
    console().waitForKey();
    EXPECT_EQ(unflushedScreen(), "abc");
    EXPECT_EQ(console().pollKey(), "x");
}

TEST_F(ConsoleOnPipes, EndOfKeyboardInputIsAStop)
{
    type("a\x1b");
    closeKeyboard();
    console().waitForKey();
    EXPECT_EQ(console().pollKey(), "a");
    EXPECT_EQ(console().pollKey(), "\x1b");
    console().waitForKey();  // must not hang on the closed input
    EXPECT_EQ(stopCauseOf([&] { (void)console().pollKey(); }), StopCause::keyboardClosed);
    EXPECT_TRUE(stopRequested());
    EXPECT_EQ(stopCause(), StopCause::keyboardClosed);
}

TEST_F(ConsoleOnPipes, EndOfInputInsideALineIsAStop)
{
    type("ab");
    closeKeyboard();
    EXPECT_EQ(stopCauseOf([&] { (void)console().askLine("Name "); }), StopCause::keyboardClosed);
}

TEST_F(ConsoleOnPipes, AStopRequestShowsNothingMore)
{
    console().showText("before");
    console().flush();
    (void)transcript();
    type("x\r");
    requestStop(StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { console().showText("x"); }), StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { console().newLine(); }), StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { console().clearScreen(); }), StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { (void)console().pollKey(); }), StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { (void)console().askLine("Name "); }), StopCause::signal);
    EXPECT_EQ(stopCauseOf([&] { console().waitForKey(); }), StopCause::signal);
    EXPECT_EQ(transcript(), "");
}

TEST_F(ConsoleOnPipes, AskLineEditsTheTypedLine)
{
    const struct {
        const char* name;
        std::string typed;
        Text answer;
        std::string echo;
    } cases[] = {
        {"blanks kept", "  ABC \r", "  ABC ", "  ABC "},
        {"DEL", "ABX\x7fZ\r", "ABZ", "ABZ"},
        {"Backspace", "ABX\bC\r", "ABC", "ABC"},
        {"Esc deletes everything", "XYZ\x1bQR\r", "QR", "QR"},
        {"Esc before what a terminal's Left would be", "ABX\x1b[DC\r", "[DC", "[DC"},
        {"deleting on an empty line", "\x7f\x1bQ\r", "Q", "Q"},
        {"comma kept", "abc,def\r", "abc,def", "abc,def"},

        {"empty line", "\r", "", ""},
        {"blanks only", "   \r", "   ", "   "},
        {"TAB kept", "\tx\r", "\tx", "\u25CBx"},
        {"UTF-8 becomes code page 437", "gr\xc3\xbc\xc3\x9f\r", "gr\x81\xe1", "gr\u00FC\u00DF"},
        {"character without a form shown as ?", "\xe2\x82\xacz\r", Text("\0z", 2), "?z"},
        {"character without a form taken back", "\xe2\x82\xac\x7fz\r", "z", "z"},
    };
    reopen(80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.typed);
        EXPECT_EQ(console().askLine("Name "), c.answer);
        EXPECT_EQ(console().column(), 1);
        EXPECT_EQ(transcript(), "Name ? " + c.echo + "\n");
    }
}

// `c€` must not become `c`: the line says that it held such a character, until
// the character is taken back.
TEST_F(ConsoleOnPipes, AskLineTellsACharacterWithoutAForm)
{
    const struct {
        const char* typed;
        bool withoutForm;
    } cases[] = {
        {"c\xe2\x82\xac\r", true},
        {"\xe2\x82\xac,c\r", true},
        {"c\xe2\x82\xac\bd\r", false},
        {"\xe2\x82\xac\x1b"
         "c\r",
         false},
        {"gr\xc3\xbc\xc3\x9f\r", false},
    };
    reopen(80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        bool withoutForm = !c.withoutForm;
        (void)console().askLine("Name ", &withoutForm);
        EXPECT_EQ(withoutForm, c.withoutForm);
    }
}

TEST_F(ConsoleOnPipes, AskLineTakesTheKeysOfATerminal)
{
    const struct {
        const char* name;
        std::string typed;
        Text answer;
        std::string echo;
    } cases[] = {
        {"Left key", "ABX\x1b[DC\r", "ABC", "ABC"},
        {"deleting on an empty line", "\x1b[D\x7fQ\r", "Q", "Q"},
        {"other special keys give code 0", "a\x1b[Ab\x1b[3~\r", Text("a\0b\0", 4), "a b "},
        {"Alt and a letter gives code 0", "a\033eb\r", Text("a\0b", 3), "a b"},
    };
    typeOnATerminal(80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.typed);
        EXPECT_EQ(console().askLine("Name "), c.answer);
        EXPECT_EQ(transcript(), "Name ? " + c.echo + "\n");
    }
}

TEST_F(ConsoleOnPipes, AskLineTakesOneLineAtATime)
{
    reopen(80);
    type("a\r\nb\n\r");
    EXPECT_EQ(console().askLine(""), "a");
    EXPECT_EQ(console().askLine(""), "b");
    EXPECT_EQ(console().askLine(""), "");
    EXPECT_EQ(transcript(), "? a\n? b\n? \n");
}

// A typed name is never cut: the name check sees it whole.
TEST_F(ConsoleOnPipes, AskLineTakesTheWholeAnswer)
{
    reopen(80);
    type(std::string(256, 'a') + "\r");
    EXPECT_EQ(console().askLine(""), Text(256, 'a'));
    const std::string shown = transcript();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'a'), 256);

    type(std::string(5000, 'a') +
         "\x7f"
         "b\r");
    EXPECT_EQ(console().askLine(""), Text(4999, 'a') + "b");

    // Only a paste beyond the longest text is bounded.
    type(std::string(maxTextLength + 10, 'c') + "\r");
    EXPECT_EQ(console().askLine(""), Text(maxTextLength, 'c'));
}

TEST_F(ConsoleOnPipes, PromptRunsOverTheLineEnd)
{
    console().showText("abcdef");
    type("x\r");
    EXPECT_EQ(console().askLine("123456"), "x");
    EXPECT_EQ(transcript(), "abcdef1234\n56? x\n");
}

TEST_F(ConsoleOnPipes, DeletingTheLastCharacterOfALineGoesBackUp)
{
    // "1234567? " fills 9 columns, so the a lands in the last one.
    type("ab\x7f\x7fz\r");
    EXPECT_EQ(console().askLine("1234567"), "z");
    EXPECT_EQ(transcript(), "1234567? z\n\n");
}

TEST_F(ConsoleOnPipes, TranscriptGetsTheTypedLineOnlyWhenItIsDone)
{
    reopen(80);
    std::string seenByTypist;
    std::thread typist([&] {
        // The prompt is out before askLine waits for the first key.
        seenByTypist = readUntilEnd(screenFd(), "? ");
        type("ab");
        type("\x7fz\r");
    });
    const Text answer = console().askLine("");
    typist.join();
    EXPECT_EQ(answer, "az");
    // However the keys came in, the edit never shows as backspaces.
    EXPECT_EQ(seenByTypist + transcript(), "? az\n");
}

// A console on a pseudo terminal, to see what a terminal receives.
class ConsoleOnTerminal : public ::testing::Test {
protected:
    ConsoleOnTerminal()
    {
        clearStopRequest();
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            std::abort();
        }
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) {
            std::abort();
        }
        // Show the bytes exactly as the program writes them.
        termios settings{};
        ::tcgetattr(slave_, &settings);
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        ::tcsetattr(slave_, TCSANOW, &settings);
        winsize size{};
        size.ws_col = 57;
        size.ws_row = 20;
        ::ioctl(slave_, TIOCSWINSZ, &size);
    }
    ~ConsoleOnTerminal() override
    {
        ::close(slave_);
        ::close(master_);
        clearStopRequest();
    }

    int master_ = -1;
    int slave_ = -1;
};

TEST_F(ConsoleOnTerminal, RawModeAndItsRestoring)
{
    termios before{};
    ASSERT_EQ(::tcgetattr(slave_, &before), 0);
    {
        Console console(slave_, slave_);
        EXPECT_EQ(console.width(), 57);
        console.enterRawMode();
        termios raw{};
        ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0U);
        EXPECT_NE(raw.c_lflag & ISIG, 0U);
        EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IXON), 0U);
        // Ctrl+Z stays the terminal's suspend key.
        EXPECT_EQ(raw.c_cc[VSUSP], before.c_cc[VSUSP]);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
        EXPECT_EQ(raw.c_cc[VTIME], 0);

        console.restoreTerminal();
        termios restored{};
        ASSERT_EQ(::tcgetattr(slave_, &restored), 0);
        EXPECT_EQ(restored.c_lflag, before.c_lflag);
        EXPECT_EQ(restored.c_iflag, before.c_iflag);
        EXPECT_EQ(restored.c_cc[VSUSP], before.c_cc[VSUSP]);
        console.restoreTerminal();

        console.enterRawMode();  // left raw: the destructor must restore it
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(ConsoleOnTerminal, TerminalGetsLineEndsEscapesAndBackspaces)
{
    Console console(slave_, slave_, 10);
    console.enterRawMode();
    writeAll(master_, "ab\x7f\x7fz\r");
    console.showText("abc");
    console.newLine();
    console.clearScreen();
    EXPECT_EQ(console.askLine("1234567"), "z");
    console.flush();
    const std::string expected =
        "abc\r\n\x1b[H\x1b[2J"
        "1234567? a\r\nb\b \b\x1b[A\x1b[10G \x1b[10G"
        "z\r\n\r\n";
    EXPECT_EQ(readUntilEnd(master_, "z\r\n\r\n"), expected);
}

}  // namespace
}  // namespace meridox
