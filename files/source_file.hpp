#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_names.hpp"
#include "files/read_result.hpp"
#include "text/capped_text.hpp"
#include "text/text.hpp"
#include "text/utf16_detection.hpp"

namespace meridox {

// The source log as bytes, read through one buffer: a slow source (a pipe) is
// waited for, the first block is gathered until it tells UTF-16 text (which
// gives nothing at all), a Ctrl-Z ends the source for good, and a failed read
// is reported once what came before it has been read. It hands out whole
// lines itself; a reader of another syntax takes its bytes from buffered()
// and peek() and ends its reads with endMarkAhead() and finishCopied().
class SourceFile {
public:
    // What peek() gives when no further byte comes.
    static constexpr int noByte = -1;

    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Fails as openByName does, which looks the name up through names.
    void open(const WholeName& name, CaseLookup* names = nullptr);
    // Whether the start of the source seen so far already decides what the
    // look is for.
    using LookDecided = bool (*)(std::string_view start) noexcept;
    // The start of the source, before anything is read: read on, waiting for
    // a slow source, until it holds `lines` line ends (CR LF, LF or CR), or
    // decided holds once a line has ended, or it holds `lines` lines of
    // the longest a line is kept (maxTextLength), or the file ends; empty for
    // UTF-16 text. A read error ends
    // the look and is reported once its bytes have been read. Nothing is
    // consumed.
    [[nodiscard]] std::string_view lookAhead(std::size_t lines, LookDecided decided);
    // The errno of a read that failed during the look, 0 when none did: it is
    // reported once the bytes before it have been read.
    [[nodiscard]] int lookError() const noexcept
    {
        return deferredError_ != 0 ? deferredError_ : readError_;
    }
    // One whole line, without its end (CR LF, LF or CR): commas, quotes and
    // TABs are bytes like any other. A Ctrl-Z ends the line, and at the start
    // of a line the source. Most lines lie whole in the buffer and are not
    // copied at all.
    [[nodiscard]] ReadResult readLine();
    void close() noexcept;
    // Called when a read is about to wait for a slow source (a pipe), so that
    // what the program has to say is out before the wait.
    void setBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    [[nodiscard]] int descriptor() const noexcept { return fd_; }
    // A regular file, which can be read twice and never waits.
    [[nodiscard]] bool isRegularFile() const noexcept { return regularFile_; }
    // The path the file was opened by.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The name for iconv -f of the UTF-16 or UTF-32 that the source turned
    // out to be, empty when it is none.
    [[nodiscard]] std::string_view utf16Name() const noexcept { return utf16Name_; }

    // For a reader on top: whether a read may begin at all; when not,
    // unreadable() is what it gives (EBADF, or the end for good).
    [[nodiscard]] bool readable() const noexcept { return isOpen() && !ended_; }
    [[nodiscard]] ReadResult unreadable() const;
    // The bytes read and not yet taken; reading none. Once the source is
    // open a NUL follows them, as it follows a C string, so that a scanner
    // may stop at it and count only there.
    [[nodiscard]] std::string_view buffered() const noexcept
    {
        return {buffer_.data() + position_, filled_ - position_};
    }
    // Takes count bytes of buffered().
    void advance(std::size_t count) noexcept { position_ += count; }
    // The next byte, reading on when the buffer is used up; noByte at the
    // end of the file and after a failed read.
    [[nodiscard]] int peek()
    {
        if (position_ == filled_ && !fill()) {
            return noByte;
        }
        return static_cast<unsigned char>(buffer_[position_]);
    }
    // Takes the LF of a CR LF whose CR has been taken.
    void takeLineFeedAfterCr();
    // At the start of a read: a Ctrl-Z next ends the source for good,
    // whatever follows it, and then true.
    [[nodiscard]] bool endMarkAhead();
    // What a read that copied its bytes gives: the read error that came
    // meanwhile, else the end when it started at the end (atEnd), else the
    // copy (tooLong, or an item viewing text).
    [[nodiscard]] ReadResult finishCopied(bool atEnd, const CappedText& copy);

private:
    // One read into room bytes at into, waiting as a slow source needs: the
    // count, 0 at the end of the file, -1 after a failure (kept in readError_).
    ssize_t readBlock(char* into, std::size_t room);
    bool fill();
    bool startBlock();
    // The bytes a read may fill: all but the one for the NUL behind them.
    [[nodiscard]] std::size_t room() const noexcept { return buffer_.size() - 1; }
    void setFilled(std::size_t count) noexcept
    {
        filled_ = count;
        buffer_[count] = '\0';
    }
    [[nodiscard]] bool textBehindEndMark();
    void readWholeLine(CappedText& line);
    int fd_ = -1;
    std::string path_;
    std::vector<char> buffer_;
    CappedText copied_;  // a line that does not lie whole in the buffer
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool atEnd_ = false;
    bool started_ = false;  // the first block has been read
    bool ended_ = false;    // by a Ctrl-Z or as UTF-16: no further item
    bool regularFile_ = false;
    int readError_ = 0;  // errno of a failed read not yet reported
    // A read that failed while the first block was gathered, reported once
    // what came before it has been read.
    int deferredError_ = 0;
    SourceEnd endReason_ = SourceEnd::fileEnd;
    std::string_view utf16Name_;
    std::function<void()> beforeWait_;
};

}  // namespace meridox
