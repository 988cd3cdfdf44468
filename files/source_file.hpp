#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text.hpp"

namespace meridox {

// The source log, read item by item: leading blanks skipped, an item ends at a
// comma, CR (CR LF) or LF, TAB dropped, quoted items taken whole, Ctrl-Z or
// the end of the file give failure 62.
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
    // Called when a read is about to wait for a slow source (a pipe), so that
    // what the program has to say is out before the wait.
    void setBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    [[nodiscard]] int descriptor() const noexcept { return fd_; }

private:
    bool fill();
    [[nodiscard]] int peek();
    void readQuoted(Text& item, bool& tooLong);
    void readPlain(Text& item, bool& tooLong);
    int fd_ = -1;
    std::vector<char> buffer_;
    Text spare_;
    Text viewed_;  // an item that readItemView had to copy
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool atEnd_ = false;
    bool regularFile_ = false;
    bool spannedLines_ = false;
    std::function<void()> beforeWait_;
};

}  // namespace meridox
