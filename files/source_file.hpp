#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The source log, read item by item: leading blanks and TABs skipped, an item
// ends at a comma, CR (CR LF) or LF, a TAB stands for the blanks up to the
// next tab stop of its source line, quoted items are taken whole; Ctrl-Z at
// the start of an item, the end of the file, or UTF-16 text give failure 62.
class SourceFile {
public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Failures: 53 missing, 76 directory missing, 75 refused or a directory,
    // 64 empty name or one with * or ?, 67 no free handle, 55 already open.
    void open(const Text& name);
    // Failures: 62 no further item, 15 item longer than 32750 characters (the
    // item is skipped to its end), 57 read error (the file then counts as
    // ended), 52 not open.
    [[nodiscard]] Text readItem();
    // The same into item, which keeps its old text on a failure.
    void readItem(Text& item);
    // The same as a view, valid until the next read: most items lie whole in
    // the read buffer and are not copied at all.
    [[nodiscard]] std::string_view readItemView();
    void close() noexcept;
    // Whether the item just read was quoted and held a CR or LF, so that
    // lines up to its closing quote were taken as one item.
    [[nodiscard]] bool itemSpannedLines() const noexcept { return spannedLines_; }
    // Whether that item found no closing quote: it is the rest of the file.
    [[nodiscard]] bool itemUnclosed() const noexcept { return unclosed_; }
    // Once failure 62 has come: why.
    [[nodiscard]] SourceEnd endReason() const noexcept { return endReason_; }
    [[nodiscard]] Utf16Kind utf16Kind() const noexcept { return utf16_; }
    // Called when a read is about to wait for a slow source (a pipe), so that
    // what the program has to say is out before the wait.
    void setBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    [[nodiscard]] int descriptor() const noexcept { return fd_; }
    // The path the file was opened by.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }

private:
    bool fill();
    [[nodiscard]] int peek();
    void consume(int code) noexcept;
    void skipBlankSpace();
    [[nodiscard]] bool textBehindEndMark();
    void readQuoted(Text& item, bool& tooLong);
    void readPlain(Text& item, bool& tooLong);
    int fd_ = -1;
    std::string path_;
    std::vector<char> buffer_;
    Text spare_;
    Text viewed_;  // an item that readItemView had to copy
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
    SourceEnd endReason_ = SourceEnd::fileEnd;
    Utf16Kind utf16_ = Utf16Kind::none;
    std::function<void()> beforeWait_;
};

}  // namespace meridox
