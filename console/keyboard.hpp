#pragma once

#include "console/key_decoder.hpp"
#include "console/screen.hpp"
#include "text/text.hpp"

namespace meridox {

// The keys the user types, with their waits: the screen is flushed before
// any wait, a wait ends for a stop request, and a keyboard that has closed,
// or a screen that has failed, ends the program through a stop request.
class Keyboard {
public:
    Keyboard(int inputFd, Screen& screen);

    // blocking: waits for a key; otherwise empty text when none is waiting.
    // One character, or the two characters of a key without a character
    // (key_decoder.hpp).
    [[nodiscard]] Text nextKey(bool blocking);
    // Sleeps until a key may be waiting (or a stop request); never spins.
    void waitForKey();

private:
    // True when a read of the input will not block (data, end, or an error
    // that the read reports); false after the timeout or a signal.
    bool waitReadable(int timeoutMs);
    void readAvailable();
    int inputFd_;
    Screen& screen_;
    KeyDecoder decoder_;
    bool inputClosed_ = false;
};

}  // namespace meridox
