#include "console/console.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "console/terminal_mode.hpp"
#include "process/stop_request.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr int defaultWidth = 80;
// Output piles up in memory between key waits; beyond this it goes out anyway,
// so that a long conversion shows its progress and does not hoard memory.
constexpr std::size_t flushThreshold = 16384;
// How long the rest of an escape sequence or of a UTF-8 character may take
// to arrive before what came so far counts on its own (a lone Esc).
constexpr int continuationWaitMs = 50;

int terminalWidth(int fd)
{
    winsize size{};
    if (::isatty(fd) != 0 && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return defaultWidth;
}

bool isOwnGlyph(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code >= ' ' && code <= '~';
}

// How many bytes from the start are printable ASCII, which is its own glyph.
std::size_t ownGlyphRun(const char* bytes, std::size_t count)
{
    std::size_t run = 0;
    while (run < count && isOwnGlyph(bytes[run])) {
        ++run;
    }
    return run;
}

// True when every byte is printable ASCII, so the line goes out as it is.
bool allOwnGlyphs(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isOwnGlyph);
}

}  // namespace

struct Console::State {
    // Where the echo of one typed character began, to take it back again.
    struct Echo {
        int column;
        std::size_t outputOffset;  // counted over everything ever buffered
    };

    int inputFd;
    int outputFd;
    bool outputIsTerminal;
    // A pipe, socket or terminal can keep a write waiting: it gets pieces that
    // it takes whole once it says it is ready, so that a stop is never stuck.
    bool outputMayStall;
    int width;
    int column = 1;
    std::string buffer;
    std::size_t flushedBytes = 0;
    // Where the line that the cursor stands in began (counted over everything
    // ever buffered), and what of it has reached the terminal: drawn again
    // when the program goes on after a suspend.
    std::size_t lineStart = 0;
    std::string shownLine;
    int continuedSeen = continuedCount();
    // The output stalled when a stop came; the cleanup does not wait for it.
    bool outputStalled = false;
    // A write failed (full disk, I/O error, reader gone): the errno, else 0.
    // Nothing more is written; the rest is dropped.
    bool outputFailed = false;
    int outputError = 0;
    // Offset (over everything ever buffered) from which output is held back.
    static constexpr std::size_t noHold = static_cast<std::size_t>(-1);
    std::size_t heldFrom = noHold;
    TerminalMode terminal;
    KeyDecoder decoder;
    bool inputClosed = false;

    State(int input, int output, int widthOverride)
        : inputFd(input),
          outputFd(output),
          outputIsTerminal(::isatty(output) != 0),
          outputMayStall(writesMayWait(output)),
          width(widthOverride > 0 ? widthOverride : terminalWidth(output)),
          decoder(::isatty(input) != 0)
    {
    }

    static void checkStop() { throwIfStopRequested(); }

    void checkScreen() const
    {
        if (outputFailed) {
            requestStop(StopCause::screenGone);
            throwStopRequested();
        }
    }

    void lineEnd()
    {
        if (outputIsTerminal) {
            buffer.push_back('\r');
        }
        buffer.push_back('\n');
        column = 1;
        lineStart = flushedBytes + buffer.size();
    }

    // The line end is written as soon as the last column is filled, so that
    // the transcript breaks its lines exactly where the screen does.
    void putChar(unsigned char code)
    {
        buffer += cp437Glyph(code);
        ++column;
        if (column > width) {
            lineEnd();
        }
    }

    // putChar for every byte; printable ASCII is its own glyph and is copied
    // in runs that end at the line end.
    void putText(std::string_view text)
    {
        const std::size_t size = text.size();
        std::size_t next = 0;
        while (next < size) {
            const std::size_t room =
                static_cast<std::size_t>(width) - static_cast<std::size_t>(column) + 1;
            const std::size_t run = ownGlyphRun(text.data() + next, std::min(room, size - next));
            if (run == 0) {
                putChar(static_cast<unsigned char>(text[next]));
                ++next;
                continue;
            }
            buffer.append(text, next, run);
            next += run;
            column += static_cast<int>(run);
            if (column > width) {
                lineEnd();
            }
        }
    }

    void flushNow() noexcept;
    bool writeOut(std::size_t count) noexcept;
    void noteShown(std::size_t count);
    void redrawAfterContinue() noexcept;
    void flushIfLarge()
    {
        if (buffer.size() >= flushThreshold) {
            flushNow();
        }
    }

    bool waitReadable(int timeoutMs);
    void readAvailable();
    Text nextKey(bool blocking);
    void eraseLastEcho(const Echo& echo);
};

void Console::State::flushNow() noexcept
{
    redrawAfterContinue();
    // A held-back echo stays in the buffer; everything before it goes out.
    const std::size_t limit = heldFrom == noHold || heldFrom < flushedBytes
                                  ? buffer.size()
                                  : std::min(buffer.size(), heldFrom - flushedBytes);
    if (limit == 0) {
        return;
    }
    // After a stop, an output that stalled gets nothing more; a failed one
    // gets nothing at all.
    if (!outputFailed && !(outputStalled && stopRequested())) {
        const std::size_t done = writeOut(limit) ? limit : 0;
        if (outputIsTerminal) {
            noteShown(done);
            noteCursorLine(outputFd, !shownLine.empty());
        }
    }
    flushedBytes += limit;
    buffer.erase(0, limit);
}

// Writes the first count bytes of the buffer; false when they could not all
// go out: a reader that went away, a failing device, or a stop while the
// output was stuck. What is left is dropped.
bool Console::State::writeOut(std::size_t count) noexcept
{
    std::size_t done = 0;
    while (done < count) {
        std::size_t piece = count - done;
        if (outputMayStall) {
            if (!waitUntilWritable(outputFd)) {
                outputStalled = true;
                return false;
            }
            piece = std::min(piece, atomicWriteSize);
        }
        const ssize_t written = ::write(outputFd, buffer.data() + done, piece);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (stopRequested()) {
                outputStalled = true;
                return false;
            }
            if (errno != EINTR) {
                pollfd output{outputFd, POLLOUT, 0};
                (void)::poll(&output, 1, -1);
            }
            continue;
        }
        outputFailed = true;
        outputError = written < 0 ? errno : 0;
        return false;
    }
    return true;
}

// Keeps what the terminal has been given of the cursor's line.
void Console::State::noteShown(std::size_t count)
{
    // An edited answer can pile up erasures; beyond this the line is not drawn again.
    constexpr std::size_t longestKept = 65536;
    const std::size_t lineFrom = lineStart > flushedBytes ? lineStart - flushedBytes : 0;
    if (lineStart > flushedBytes) {
        shownLine.clear();
    }
    if (lineFrom < count && shownLine.size() < longestKept) {
        shownLine.append(buffer, lineFrom, count - lineFrom);
    }
}

// After a suspend the shell has written its own lines: the cursor's line is
// drawn again in a line of its own, the rest of the screen is left as it is.
void Console::State::redrawAfterContinue() noexcept
{
    const int count = continuedCount();
    if (count == continuedSeen) {
        return;
    }
    continuedSeen = count;
    if (!outputIsTerminal || stopRequested()) {
        return;
    }
    const std::string redraw = "\r\x1b[K" + shownLine;
    buffer.insert(0, redraw);
    (void)writeOut(redraw.size());
    buffer.erase(0, redraw.size());
}

// True when a read of the input will not block (data, end, or an error that
// the read reports); false after the timeout or a signal.
bool Console::State::waitReadable(int timeoutMs)
{
    // The wake pipe ends the wait for a stop that came just before it began;
    // a pipe as output tells when its reader has gone, and with it the screen.
    const bool watchOutput = outputMayStall && !outputIsTerminal && !outputFailed;
    pollfd fds[3] = {
        {inputFd, POLLIN, 0}, {stopWakeFd(), POLLIN, 0}, {watchOutput ? outputFd : -1, 0, 0}};
    // A job brought to the foreground by fg while it ran gets no signal: a
    // wait without end looks now and then whether raw mode can be set.
    constexpr int foregroundLookMs = 100;
    const bool looking = timeoutMs < 0 && rawModePending();
    const int ready = ::poll(fds, 3, looking ? foregroundLookMs : timeoutMs);
    if (looking) {
        takeUpRawMode();
    }
    if (ready > 0 && (fds[2].revents & (POLLERR | POLLHUP)) != 0) {
        outputFailed = true;
        outputError = EPIPE;
        return false;
    }
    if (ready > 0) {
        return fds[0].revents != 0;
    }
    if (ready < 0 && errno != EINTR) {
        inputClosed = true;
    }
    return false;
}

void Console::State::readAvailable()
{
    char chunk[1024];
    const ssize_t count = ::read(inputFd, chunk, sizeof chunk);
    if (count > 0) {
        decoder.feed(chunk, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        inputClosed = true;
    }
}

Text Console::State::nextKey(bool blocking)
{
    // Nobody can see the question: the program must not wait for its answer.
    flushNow();
    checkScreen();
    bool triedRead = false;
    for (;;) {
        checkStop();
        checkScreen();
        KeyDecoder::Step step = decoder.next(false);
        if (step.outcome == KeyDecoder::Outcome::key) {
            return step.key;
        }
        if (step.outcome == KeyDecoder::Outcome::swallowed) {
            continue;
        }
        if (step.outcome == KeyDecoder::Outcome::needMore) {
            if (!inputClosed && waitReadable(continuationWaitMs)) {
                readAvailable();
                continue;
            }
            step = decoder.next(true);
            if (step.outcome == KeyDecoder::Outcome::key) {
                checkStop();
                return step.key;
            }
            continue;
        }
        // No byte left to decode.
        if (inputClosed) {
            requestStop(StopCause::keyboardClosed);
            throwStopRequested();
        }
        if (!blocking) {
            if (triedRead || !waitReadable(0)) {
                return {};
            }
            triedRead = true;
            readAvailable();
            continue;
        }
        flushNow();
        if (waitReadable(-1)) {
            readAvailable();
        }
    }
}

void Console::State::eraseLastEcho(const Echo& echo)
{
    if (!outputIsTerminal) {
        // The echo is held back until Enter, so it is still in the buffer.
        buffer.resize(echo.outputOffset - flushedBytes);
    } else if (echo.column == width) {
        // The character filled its line and the cursor went on to the next.
        const std::string toColumn = "\x1b[" + std::to_string(width) + "G";
        buffer += "\x1b[A" + toColumn + " " + toColumn;
    } else {
        buffer += "\b \b";
    }
    column = echo.column;
}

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
    if (state_->outputIsTerminal && state_->column != 1) {
        state_->lineEnd();
    }
}

void Console::restoreTerminal()
{
    state_->flushNow();
    state_->terminal.restore();
}

void Console::showText(std::string_view text)
{
    State::checkStop();
    State& s = *state_;
    const auto length = static_cast<int>(text.size());
    if (s.column > 1 && length <= s.width && s.column - 1 + length > s.width) {
        s.lineEnd();
    }
    // Most lines are printable ASCII and fit the rest of the line: copied whole.
    if (s.column - 1 + length < s.width && allOwnGlyphs(text)) {
        s.buffer.append(text);
        s.column += length;
    } else {
        s.putText(text);
    }
    s.flushIfLarge();
}

void Console::newLine()
{
    State::checkStop();
    state_->lineEnd();
    state_->flushIfLarge();
}

void Console::clearScreen()
{
    State::checkStop();
    if (state_->outputIsTerminal) {
        state_->buffer += "\x1b[H\x1b[2J";
    }
    state_->column = 1;
    state_->lineStart = state_->flushedBytes + state_->buffer.size();
}

Text Console::pollKey()
{
    return state_->nextKey(false);
}

void Console::waitForKey()
{
    State& s = *state_;
    State::checkStop();
    s.flushNow();
    s.checkScreen();
    if (s.decoder.hasPendingBytes() || s.inputClosed) {
        return;
    }
    if (s.waitReadable(-1)) {
        s.readAvailable();
    }
}

Text Console::askLine(const Text& prompt, bool* withoutForm)
{
    State::checkStop();
    State& s = *state_;
    for (const char byte : prompt) {
        s.putChar(static_cast<unsigned char>(byte));
    }
    s.putChar('?');
    s.putChar(' ');
    s.flushIfLarge();

    // A transcript cannot take back what it has received, so the echo of the
    // line reaches a pipe or file only once the line is done, edits applied.
    struct HoldEcho {
        State& state;
        explicit HoldEcho(State& s) : state(s)
        {
            if (!state.outputIsTerminal) {
                state.heldFrom = state.flushedBytes + state.buffer.size();
            }
        }
        ~HoldEcho() { state.heldFrom = State::noHold; }
        HoldEcho(const HoldEcho&) = delete;
        HoldEcho& operator=(const HoldEcho&) = delete;
    } hold(s);

    LineEditor editor;
    std::vector<State::Echo> echoes;
    for (;;) {
        const Text key = s.nextKey(true);
        switch (editor.take(key)) {
            case LineEditor::Edit::added:
                echoes.push_back({s.column, s.flushedBytes + s.buffer.size()});
                s.putChar(key == keyWithoutCharacter(keyCode::characterWithoutForm)
                              ? static_cast<unsigned char>('?')
                              : static_cast<unsigned char>(editor.line().back()));
                break;
            case LineEditor::Edit::removed:
                s.eraseLastEcho(echoes.back());
                echoes.pop_back();
                break;
            case LineEditor::Edit::cleared:
                while (!echoes.empty()) {
                    s.eraseLastEcho(echoes.back());
                    echoes.pop_back();
                }
                break;
            case LineEditor::Edit::finished:
                s.lineEnd();
                if (withoutForm != nullptr) {
                    *withoutForm = editor.holdsCharacterWithoutForm();
                }
                return editor.line();
            case LineEditor::Edit::none: break;
        }
    }
}

void Console::flush()
{
    state_->flushNow();
}

bool Console::outputFailed() const
{
    return state_->outputFailed;
}

int Console::outputError() const
{
    return state_->outputError;
}

int Console::column() const
{
    return state_->column;
}

int Console::width() const
{
    return state_->width;
}

inline bool Console::showWholeLine(std::string_view text)
{
    State& s = *state_;
    // A short line from the first column, the common case, in one go.
    if (s.column != 1 || text.size() >= static_cast<std::size_t>(s.width)) {
        return false;
    }
    State::checkStop();
    s.buffer.append(text);
    s.lineEnd();
    s.flushIfLarge();
    return true;
}

void Console::showLine(std::string_view text)
{
    if (!allOwnGlyphs(text) || !showWholeLine(text)) {
        showText(text);
        newLine();
    }
}

void Console::showPlainLine(std::string_view text)
{
    if (!showWholeLine(text)) {
        showText(text);
        newLine();
    }
}

}  // namespace meridox
