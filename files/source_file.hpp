#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text.hpp"

namespace meridox {

// What one read gives: an item, or why there is none. The view stays valid
// until the next read.
struct ReadResult {
    enum class Kind {
        item,
        endOfSource,  // Ctrl-Z or the end of the file
        tooLong,      // an item longer than maxTextLength, skipped to its end
        readError,    // the system refused; the file then counts as ended
    };
    Kind kind = Kind::endOfSource;
    std::string_view item;
    // A quoted item that held a CR or LF, so that lines up to its closing
    // quote were taken as one item.
    bool spannedLines = false;
    int error = 0;  // errno of a read error
};

// The source log, read item by item: leading blanks skipped, an item ends at a
// comma, CR (CR LF) or LF, TAB dropped, quoted items taken whole.
class SourceFile {
public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Fails as openByName does.
    void open(const Text& name);
    // Most items lie whole in the read buffer and are not copied at all.
    [[nodiscard]] ReadResult readItem();
    void close() noexcept;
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
    [[nodiscard]] ReadResult readCopied();
    int fd_ = -1;
    std::vector<char> buffer_;
    Text copied_;  // an item that does not lie whole in the buffer
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool atEnd_ = false;
    bool regularFile_ = false;
    bool spannedLines_ = false;
    int readError_ = 0;  // errno of a failed read not yet reported
    std::function<void()> beforeWait_;
};

}  // namespace meridox
