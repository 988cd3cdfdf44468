#pragma once

#include <cstddef>

#include "files/read_result.hpp"
#include "files/source_file.hpp"
#include "text/capped_text.hpp"

namespace meridox {

// The items of a column table, cut from the bytes of a source: leading
// blanks and TABs skipped, an item ends at a comma, CR (CR LF) or LF, a TAB
// stands for the blanks up to the next tab stop of its source line, quoted
// items are taken whole; a Ctrl-Z at the start of an item ends the source for
// good, UTF-16 text at once. It reads nothing itself: the bytes and their
// refills come from the source.
class ColumnItemReader {
public:
    explicit ColumnItemReader(SourceFile& source) noexcept : source_(source) {}

    // Most items lie whole in the read buffer and are not copied at all.
    [[nodiscard]] ReadResult next();

private:
    void take(int code) noexcept;
    void skipBlankSpace();
    void readQuoted();
    void readUnquoted();
    // An item that does not lie whole in the buffer.
    [[nodiscard]] ReadResult readCopied();
    SourceFile& source_;
    CappedText copied_;
    // The column of the next byte on its source line, from 0.
    std::size_t column_ = 0;
    bool spannedLines_ = false;
    bool unclosed_ = false;
};

}  // namespace meridox
