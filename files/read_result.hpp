#pragma once

#include <string_view>

namespace meridox {

// Why the source gave no further item or line.
enum class SourceEnd {
    fileEnd,
    endMark,           // a Ctrl-Z, with nothing but blank space behind it
    textAfterEndMark,  // a Ctrl-Z that hides text behind it
    utf16,             // UTF-16 text, which is not read at all
};

// What one read gives: an item or a line, or why there is none. The view
// stays valid until the next read.
struct ReadResult {
    enum class Kind {
        item,
        endOfSource,  // Ctrl-Z, the end of the file, or UTF-16 text
        tooLong,      // longer than maxTextLength, skipped to its end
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

}  // namespace meridox
