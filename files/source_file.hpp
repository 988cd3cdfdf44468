#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_names.hpp"
#include "text/text.hpp"
#include "text/utf16_detection.hpp"

namespace meridox {

// Why the source gave no further item.
enum class SourceEnd {
    fileEnd,
    endMark,           // a Ctrl-Z, with nothing but blank space behind it
    textAfterEndMark,  // a Ctrl-Z that hides text behind it
    utf16,             // UTF-16 text, which is not read at all
};

// What one read gives: an item, or why there is none. The view stays valid
// until the next read.
struct ReadResult {
    enum class Kind {
        item,
        endOfSource,  // Ctrl-Z, the end of the file, or UTF-16 text
        tooLong,      // an item longer than maxTextLength, skipped to its end
        readError,    // the system refused; the file then counts as ended
    };
    Kind kind = Kind::endOfSource;
    std::string_view item;
    // A quoted item (taken or too long) that held a CR or LF, so that lines
    // up to its closing quote were read as one item.
    bool spannedLines = false;
    int error = 0;  // errno of a read error
    // A quoted item that found no closing quote: it is the rest of the file.
    bool unclosed = false;
    SourceEnd end = SourceEnd::fileEnd;  // why, for endOfSource
};

// The source log, read item by item: leading blanks and TABs skipped, an item
// ends at a comma, CR (CR LF) or LF, a TAB stands for the blanks up to the
// next tab stop of its source line, quoted items are taken whole; a Ctrl-Z at
// the start of an item ends the source for good, UTF-16 text at once.
class SourceFile {
public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Fails as openByName does.
    void open(const WholeName& name);
    // Most items lie whole in the read buffer and are not copied at all.
    [[nodiscard]] ReadResult readItem();
    // The start of the source, before anything is read: as far as its first
    // `lines` line ends, the end of the file or one read buffer (64 KiB),
    // whichever comes first, and from a source that is no regular file what
    // has come without waiting after the first read; empty for UTF-16 text.
    // Nothing is consumed.
    [[nodiscard]] std::string_view lookAhead(std::size_t lines);
    // One whole line, without its end (CR LF, LF or CR), as an item: commas,
    // quotes and TABs are bytes like any other. A Ctrl-Z ends the line, and at
    // the start of a line the source.
    [[nodiscard]] ReadResult readLine();
    void close() noexcept;
    // Called when a read is about to wait for a slow source (a pipe), so that
    // what the program has to say is out before the wait.
    void setBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    [[nodiscard]] int descriptor() const noexcept { return fd_; }
    // The path the file was opened by.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The kind of UTF-16 that the source turned out to be, if it did.
    [[nodiscard]] Utf16Kind utf16Kind() const noexcept { return utf16_; }
    // Its name for iconv -f, empty when it is no UTF-16.
    [[nodiscard]] std::string_view utf16Name() const noexcept { return utf16Name_; }

private:
    // One read into room bytes at into, waiting as a slow source needs: the
    // count, 0 at the end of the file, -1 after a failure (kept in readError_).
    ssize_t readBlock(char* into, std::size_t room);
    bool fill();
    bool startBlock();
    [[nodiscard]] int peek();
    void consume(int code) noexcept;
    // After a CR: the LF of a CR LF belongs to the same line end.
    void consumeLineFeedAfterCr();
    void skipBlankSpace();
    [[nodiscard]] bool textBehindEndMark();
    void readQuoted(Text& item, bool& tooLong);
    void readPlain(Text& item, bool& tooLong);
    void readWholeLine(Text& line, bool& tooLong);
    // An item, or with wholeLine a line, that does not lie whole in the buffer.
    [[nodiscard]] ReadResult readCopied(bool wholeLine);
    [[nodiscard]] ReadResult ended() const;
    int fd_ = -1;
    std::string path_;
    std::vector<char> buffer_;
    Text copied_;  // an item that does not lie whole in the buffer
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    // The column of the byte at position_ on its source line, from 0.
    std::size_t column_ = 0;
    bool atEnd_ = false;
    bool started_ = false;  // the first block has been read
    bool ended_ = false;    // by a Ctrl-Z or as UTF-16: no further item
    bool regularFile_ = false;
    bool spannedLines_ = false;
    bool unclosed_ = false;
    int readError_ = 0;  // errno of a failed read not yet reported
    // A read that failed while the first block was gathered, reported once
    // what came before it has been read.
    int deferredError_ = 0;
    SourceEnd endReason_ = SourceEnd::fileEnd;
    Utf16Kind utf16_ = Utf16Kind::none;
    std::string_view utf16Name_;
    std::function<void()> beforeWait_;
};

}  // namespace meridox
