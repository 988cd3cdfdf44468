#include "reader/column_item_reader.hpp"

#include <array>

#include "text/character_classes.hpp"
#include "text/tab_stops.hpp"

namespace meridox {

namespace {

constexpr int noByte = SourceFile::noByte;
constexpr int tab = '\t';
constexpr int lineFeed = '\n';
constexpr int carriageReturn = '\r';
constexpr int ctrlZ = '\x1a';
constexpr int quote = '"';
constexpr int comma = ',';

// The bytes that end an item or change what is kept of it: comma, CR, LF,
// TAB and Ctrl-Z.
constexpr std::array<bool, 256> decisionBytes = [] {
    std::array<bool, 256> table{};
    for (const int code : {comma, carriageReturn, lineFeed, tab, ctrlZ}) {
        table[static_cast<std::size_t>(code)] = true;
    }
    return table;
}();

// How many bytes from the start are plain characters of an item.
std::size_t unquotedRunLength(std::string_view bytes)
{
    std::size_t run = 0;
    while (run < bytes.size() && !decisionBytes[static_cast<unsigned char>(bytes[run])]) {
        ++run;
    }
    return run;
}

}  // namespace

void ColumnItemReader::take(int code) noexcept
{
    source_.advance(1);
    if (code == carriageReturn || code == lineFeed) {
        column_ = 0;
    } else if (code == tab) {
        column_ = columnAfterTab(column_);
    } else {
        ++column_;
    }
}

void ColumnItemReader::skipBlankSpace()
{
    for (int code = source_.peek(); code != noByte && isBlankSpace(static_cast<char>(code));
         code = source_.peek()) {
        take(code);
    }
}

void ColumnItemReader::readQuoted()
{
    take(quote);
    unclosed_ = true;
    for (int code = source_.peek(); code != noByte; code = source_.peek()) {
        take(code);
        if (code == quote) {
            unclosed_ = false;
            break;
        }
        if (code == carriageReturn || code == lineFeed) {
            spannedLines_ = true;
        }
        copied_.add(static_cast<char>(code));
    }
    for (int code = source_.peek(); code != noByte && isItemLead(static_cast<char>(code));
         code = source_.peek()) {
        take(code);
    }
    const int next = source_.peek();
    if (next == comma) {
        take(next);
    } else if (next == carriageReturn) {
        take(next);
        source_.takeLineFeedAfterCr();
    }
}

void ColumnItemReader::readUnquoted()
{
    for (int code = source_.peek(); code != noByte && code != ctrlZ; code = source_.peek()) {
        // The bytes up to the next one that needs a decision are kept as they are.
        const std::string_view rest = source_.buffered();
        const std::size_t run = unquotedRunLength(rest);
        if (run > 0) {
            copied_.add(rest.data(), run);
            source_.advance(run);
            column_ += run;
            continue;
        }
        if (code == tab) {
            copied_.addBlanks(columnAfterTab(column_) - column_);
            take(code);
            continue;
        }
        take(code);
        if (code == comma) {
            return;
        }
        if (code == carriageReturn) {
            source_.takeLineFeedAfterCr();
            return;
        }
        // Linux editors end lines with a line feed alone.
        if (code == lineFeed) {
            return;
        }
    }
}

ReadResult ColumnItemReader::next()
{
    spannedLines_ = false;
    unclosed_ = false;
    if (!source_.readable()) {
        return source_.unreadable();
    }
    std::string_view rest = source_.buffered();
    std::size_t blanks = 0;
    for (; blanks < rest.size() && isBlankSpace(rest[blanks]); ++blanks) {
        column_ = rest[blanks] == tab ? columnAfterTab(column_) : column_ + 1;
    }
    source_.advance(blanks);
    rest.remove_prefix(blanks);
    // A plain item whose end, and the LF after its CR, lie in the buffer:
    // the run up to its end is the item as readUnquoted would build it.
    if (!rest.empty() && rest.front() != quote) {
        const std::size_t run = unquotedRunLength(rest);
        if (run <= maxTextLength && run + 1 < rest.size()) {
            const std::string_view item = rest.substr(0, run);
            if (rest[run] == comma) {
                source_.advance(run + 1);
                column_ += run + 1;
                return {ReadResult::Kind::item, item};
            }
            if (rest[run] == lineFeed) {
                source_.advance(run + 1);
                column_ = 0;
                return {ReadResult::Kind::item, item};
            }
            if (rest[run] == carriageReturn) {
                source_.advance(run + (rest[run + 1] == lineFeed ? 2 : 1));
                column_ = 0;
                return {ReadResult::Kind::item, item};
            }
        }
    }
    return readCopied();
}

ReadResult ColumnItemReader::readCopied()
{
    skipBlankSpace();
    const int first = source_.peek();
    const bool atEnd = first == noByte || source_.endMarkAhead();
    copied_.clear();
    if (!atEnd) {
        if (first == quote) {
            readQuoted();
        } else {
            readUnquoted();
        }
    }
    ReadResult result = source_.finishCopied(atEnd, copied_);
    if (result.kind == ReadResult::Kind::item || result.kind == ReadResult::Kind::tooLong) {
        result.spannedLines = spannedLines_;
        result.unclosed = unclosed_;
    }
    return result;
}

}  // namespace meridox
