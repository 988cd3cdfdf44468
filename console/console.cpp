#include "console/console.hpp"

#include "console/keyboard.hpp"
#include "console/prompt.hpp"
#include "console/screen.hpp"
#include "console/terminal_mode.hpp"
#include "process/stop_request.hpp"

namespace meridox {

struct Console::State {
    int inputFd;
    Screen screen;
    Keyboard keyboard;
    TerminalMode terminal;

    State(int input, int output, int widthOverride)
        : inputFd(input), screen(output, widthOverride), keyboard(input, screen)
    {
    }
};

Console::Console(int inputFd, int outputFd, int widthOverride)
    : state_(std::make_unique<State>(inputFd, outputFd, widthOverride))
{
}

Console::~Console()
{
    restoreTerminal();
}

void Console::enterRawMode()
{
    (void)state_->terminal.enterRaw(state_->inputFd);
}

void Console::endLineOnTerminal()
{
    Screen& screen = state_->screen;
    if (screen.isTerminal() && screen.column() != 1) {
        screen.lineEnd();
    }
}

void Console::restoreTerminal()
{
    state_->screen.flushNow();
    state_->terminal.restore();
}

void Console::showText(std::string_view text)
{
    throwIfStopRequested();
    state_->screen.show(text);
}

void Console::newLine()
{
    throwIfStopRequested();
    state_->screen.lineEnd();
    state_->screen.flushIfLarge();
}

void Console::clearScreen()
{
    throwIfStopRequested();
    state_->screen.clear();
}

Text Console::pollKey()
{
    return state_->keyboard.nextKey(false);
}

void Console::waitForKey()
{
    state_->keyboard.waitForKey();
}

Text Console::askLine(const Text& prompt, bool* withoutForm)
{
    return meridox::askLine(state_->screen, state_->keyboard, prompt, withoutForm);
}

void Console::flush()
{
    state_->screen.flushNow();
}

bool Console::outputFailed() const
{
    return state_->screen.failed();
}

int Console::outputError() const
{
    return state_->screen.error();
}

int Console::column() const
{
    return state_->screen.column();
}

int Console::width() const
{
    return state_->screen.width();
}

inline bool Console::showWholeLine(std::string_view text)
{
    Screen& screen = state_->screen;
    // A short line from the first column, the common case, in one go.
    if (!screen.fitsWholeLine(text)) {
        return false;
    }
    throwIfStopRequested();
    screen.putWholeLine(text);
    return true;
}

void Console::showLine(std::string_view text)
{
    if (!Screen::allOwnGlyphs(text) || !showWholeLine(text)) {
        showText(text);
        newLine();
    }
}

void Console::showAsciiLine(std::string_view text)
{
    if (!showWholeLine(text)) {
        showText(text);
        newLine();
    }
}

}  // namespace meridox
