#include "console/screen.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal_mode.hpp"
#include "process/stop_request.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr int defaultWidth = 80;

int terminalWidth(int fd)
{
    winsize size{};
    if (::isatty(fd) != 0 && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return defaultWidth;
}

// How many bytes from the start are printable ASCII, which is its own glyph.
std::size_t ownGlyphRun(const char* bytes, std::size_t count)
{
    return static_cast<std::size_t>(std::find_if_not(bytes, bytes + count, Screen::isOwnGlyph) -
                                    bytes);
}

}  // namespace

Screen::Screen(int outputFd, int widthOverride)
    : outputFd_(outputFd),
      outputIsTerminal_(::isatty(outputFd) != 0),
      outputMayStall_(writesMayWait(outputFd)),
      width_(widthOverride > 0 ? widthOverride : terminalWidth(outputFd)),
      continuedSeen_(continuedCount())
{
}

void Screen::putChar(unsigned char code)
{
    buffer_ += cp437Glyph(code);
    ++column_;
    if (column_ > width_) {
        lineEnd();
    }
}

// Printable ASCII is copied in runs that end at the line end.
void Screen::putText(std::string_view text)
{
    const std::size_t size = text.size();
    std::size_t next = 0;
    while (next < size) {
        const std::size_t room =
            static_cast<std::size_t>(width_) - static_cast<std::size_t>(column_) + 1;
        const std::size_t run = ownGlyphRun(text.data() + next, std::min(room, size - next));
        if (run == 0) {
            putChar(static_cast<unsigned char>(text[next]));
            ++next;
            continue;
        }
        buffer_.append(text, next, run);
        next += run;
        column_ += static_cast<int>(run);
        if (column_ > width_) {
            lineEnd();
        }
    }
}

void Screen::show(std::string_view text)
{
    const auto length = static_cast<int>(text.size());
    if (column_ > 1 && length <= width_ && column_ - 1 + length > width_) {
        lineEnd();
    }
    // Most lines are printable ASCII and fit the rest of the line: copied whole.
    if (column_ - 1 + length < width_ && allOwnGlyphs(text)) {
        buffer_.append(text);
        column_ += length;
    } else {
        putText(text);
    }
    flushIfLarge();
}

void Screen::clear()
{
    if (outputIsTerminal_) {
        buffer_ += "\x1b[H\x1b[2J";
    }
    column_ = 1;
    lineStart_ = flushedBytes_ + buffer_.size();
}

void Screen::checkScreen() const
{
    if (outputFailed_) {
        requestStop(StopCause::screenGone);
        throwStopRequested();
    }
}

void Screen::fail(int error) noexcept
{
    outputFailed_ = true;
    outputError_ = error;
}

void Screen::holdFromHere() noexcept
{
    if (!outputIsTerminal_) {
        heldFrom_ = flushedBytes_ + buffer_.size();
    }
}

void Screen::eraseEcho(const Echo& echo)
{
    if (!outputIsTerminal_) {
        // The echo is held back until Enter, so it is still in the buffer.
        buffer_.resize(echo.outputOffset - flushedBytes_);
    } else if (echo.column == width_) {
        // The character filled its line and the cursor went on to the next.
        const std::string toColumn = "\x1b[" + std::to_string(width_) + "G";
        buffer_ += "\x1b[A" + toColumn + " " + toColumn;
    } else {
        buffer_ += "\b \b";
    }
    column_ = echo.column;
}

void Screen::flushNow() noexcept
{
    redrawAfterContinue();
    // A held-back echo stays in the buffer; everything before it goes out.
    const std::size_t limit = heldFrom_ == noHold || heldFrom_ < flushedBytes_
                                  ? buffer_.size()
                                  : std::min(buffer_.size(), heldFrom_ - flushedBytes_);
    if (limit == 0) {
        return;
    }
    // After a stop, an output that stalled gets nothing more; a failed one
    // gets nothing at all.
    if (!outputFailed_ && !(outputStalled_ && stopRequested())) {
        const std::size_t done = writeOut(limit) ? limit : 0;
        if (outputIsTerminal_) {
            noteShown(done);
            noteCursorLine(outputFd_, !shownLine_.empty());
        }
    }
    flushedBytes_ += limit;
    buffer_.erase(0, limit);
}

// Writes the first count bytes of the buffer; false when they could not all
// go out: a reader that went away, a failing device, or a stop while the
// output was stuck. What is left is dropped.
bool Screen::writeOut(std::size_t count) noexcept
{
    std::size_t done = 0;
    while (done < count) {
        std::size_t piece = count - done;
        if (outputMayStall_) {
            if (!waitUntilWritable(outputFd_)) {
                outputStalled_ = true;
                return false;
            }
            piece = std::min(piece, atomicWriteSize);
        }
        const ssize_t written = ::write(outputFd_, buffer_.data() + done, piece);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (stopRequested()) {
                outputStalled_ = true;
                return false;
            }
            if (errno != EINTR) {
                pollfd output{outputFd_, POLLOUT, 0};
                (void)::poll(&output, 1, -1);
            }
            continue;
        }
        fail(written < 0 ? errno : 0);
        return false;
    }
    return true;
}

// Keeps what the terminal has been given of the cursor's line.
void Screen::noteShown(std::size_t count)
{
    // An edited answer can pile up erasures; beyond this the line is not drawn again.
    constexpr std::size_t longestKept = 65536;
    const std::size_t lineFrom = lineStart_ > flushedBytes_ ? lineStart_ - flushedBytes_ : 0;
    if (lineStart_ > flushedBytes_) {
        shownLine_.clear();
    }
    if (lineFrom < count && shownLine_.size() < longestKept) {
        shownLine_.append(buffer_, lineFrom, count - lineFrom);
    }
}

// After a suspend the shell has written its own lines: the cursor's line is
// drawn again in a line of its own, the rest of the screen is left as it is.
void Screen::redrawAfterContinue() noexcept
{
    const int count = continuedCount();
    if (count == continuedSeen_) {
        return;
    }
    continuedSeen_ = count;
    if (!outputIsTerminal_ || stopRequested()) {
        return;
    }
    const std::string redraw = "\r\x1b[K" + shownLine_;
    buffer_.insert(0, redraw);
    (void)writeOut(redraw.size());
    buffer_.erase(0, redraw.size());
}

}  // namespace meridox
