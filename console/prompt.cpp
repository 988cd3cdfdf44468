#include "console/prompt.hpp"

#include <vector>

#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "process/stop_request.hpp"

namespace meridox {

namespace {

// A transcript cannot take back what it has received, so the echo of the
// line reaches a pipe or file only once the line is done, edits applied.
class HeldEcho {
public:
    explicit HeldEcho(Screen& screen) noexcept : screen_(screen) { screen_.holdFromHere(); }
    ~HeldEcho() { screen_.releaseHold(); }
    HeldEcho(const HeldEcho&) = delete;
    HeldEcho& operator=(const HeldEcho&) = delete;

private:
    Screen& screen_;
};

}  // namespace

Text askLine(Screen& screen, Keyboard& keyboard, const Text& prompt, bool* withoutForm)
{
    throwIfStopRequested();
    for (const char byte : prompt) {
        screen.putChar(static_cast<unsigned char>(byte));
    }
    screen.putChar('?');
    screen.putChar(' ');
    screen.flushIfLarge();

    const HeldEcho hold(screen);
    LineEditor editor;
    std::vector<Screen::Echo> echoes;
    for (;;) {
        const Text key = keyboard.nextKey(true);
        switch (editor.take(key)) {
            case LineEditor::Edit::added:
                echoes.push_back(screen.echoMark());
                screen.putChar(key == keyWithoutCharacter(keyCode::characterWithoutForm)
                                   ? static_cast<unsigned char>('?')
                                   : static_cast<unsigned char>(editor.line().back()));
                break;
            case LineEditor::Edit::removed:
                screen.eraseEcho(echoes.back());
                echoes.pop_back();
                break;
            case LineEditor::Edit::cleared:
                while (!echoes.empty()) {
                    screen.eraseEcho(echoes.back());
                    echoes.pop_back();
                }
                break;
            case LineEditor::Edit::finished:
                screen.lineEnd();
                if (withoutForm != nullptr) {
                    *withoutForm = editor.holdsCharacterWithoutForm();
                }
                return editor.line();
            case LineEditor::Edit::none: break;
        }
    }
}

}  // namespace meridox
