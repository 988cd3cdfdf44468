#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace meridox {

// What the program shows: a cursor column, a width, and lines that end
// where the screen ends them. On a terminal code page 437 glyphs go out as
// UTF-8; elsewhere the plain transcript of what the screen would show (lines
// ended by LF, no escape sequences). Output piles up in a buffer until
// flushNow, or until it is large.
class Screen {
public:
    // widthOverride > 0 fixes the width (tests); otherwise the terminal's, or 80.
    Screen(int outputFd, int widthOverride);

    // Where the echo of one typed character began, to take it back again.
    struct Echo {
        int column;
        std::size_t outputOffset;  // counted over everything ever buffered
    };

    [[nodiscard]] static constexpr bool isOwnGlyph(char byte) noexcept
    {
        const auto code = static_cast<unsigned char>(byte);
        return code >= ' ' && code <= '~';
    }
    // True when every byte is printable ASCII, its own glyph.
    [[nodiscard]] static bool allOwnGlyphs(std::string_view text) noexcept
    {
        return std::all_of(text.begin(), text.end(), isOwnGlyph);
    }

    void lineEnd()
    {
        if (outputIsTerminal_) {
            buffer_.push_back('\r');
        }
        buffer_.push_back('\n');
        column_ = 1;
        lineStart_ = flushedBytes_ + buffer_.size();
    }
    // One byte as its glyph; the line end is written as soon as the last
    // column is filled, so that the transcript breaks its lines exactly where
    // the screen does.
    void putChar(unsigned char code);
    // putChar for every byte.
    void putText(std::string_view text);
    // A text on the current line, moved to a fresh line first when it would
    // not fit the rest of this one but fits a whole one.
    void show(std::string_view text);
    // Whether text shows whole from the first column; then putWholeLine
    // shows it and ends its line.
    [[nodiscard]] bool fitsWholeLine(std::string_view text) const noexcept
    {
        return column_ == 1 && text.size() < static_cast<std::size_t>(width_);
    }
    void putWholeLine(std::string_view text)
    {
        buffer_.append(text);
        lineEnd();
        flushIfLarge();
    }
    void clear();

    void flushNow() noexcept;
    void flushIfLarge()
    {
        if (buffer_.size() >= flushThreshold) {
            flushNow();
        }
    }

    // Ends the program through a stop request once a write has failed.
    void checkScreen() const;
    // The screen counts as failed with error, though no write said so (a
    // pipe whose reader has gone).
    void fail(int error) noexcept;
    [[nodiscard]] bool failed() const noexcept { return outputFailed_; }
    [[nodiscard]] int error() const noexcept { return outputError_; }

    // Holds the output from here on in the buffer, for a transcript, which
    // cannot take back what it has received, until releaseHold.
    void holdFromHere() noexcept;
    void releaseHold() noexcept { heldFrom_ = noHold; }
    [[nodiscard]] Echo echoMark() const noexcept
    {
        return {column_, flushedBytes_ + buffer_.size()};
    }
    // Takes back what was shown since echo.
    void eraseEcho(const Echo& echo);

    [[nodiscard]] int descriptor() const noexcept { return outputFd_; }
    [[nodiscard]] bool isTerminal() const noexcept { return outputIsTerminal_; }
    // A pipe, socket or terminal, which can keep a write waiting.
    [[nodiscard]] bool mayStall() const noexcept { return outputMayStall_; }
    [[nodiscard]] int column() const noexcept { return column_; }  // 1 = first column
    [[nodiscard]] int width() const noexcept { return width_; }

private:
    // Beyond this the output goes out anyway, so that a long conversion
    // shows its progress and does not hoard memory.
    static constexpr std::size_t flushThreshold = 16384;
    static constexpr std::size_t noHold = static_cast<std::size_t>(-1);

    bool writeOut(std::size_t count) noexcept;
    void noteShown(std::size_t count);
    void redrawAfterContinue() noexcept;

    int outputFd_;
    bool outputIsTerminal_;
    // It gets pieces that it takes whole once it says it is ready, so that a
    // stop is never stuck.
    bool outputMayStall_;
    int width_;
    int column_ = 1;
    std::string buffer_;
    std::size_t flushedBytes_ = 0;
    // Where the line that the cursor stands in began (counted over everything
    // ever buffered), and what of it has reached the terminal: drawn again
    // when the program goes on after a suspend.
    std::size_t lineStart_ = 0;
    std::string shownLine_;
    int continuedSeen_;
    // The output stalled when a stop came; the cleanup does not wait for it.
    bool outputStalled_ = false;
    // A write failed (full disk, I/O error, reader gone): the errno, else 0.
    // Nothing more is written; the rest is dropped.
    bool outputFailed_ = false;
    int outputError_ = 0;
    // Offset (over everything ever buffered) from which output is held back.
    std::size_t heldFrom_ = noHold;
};

}  // namespace meridox
