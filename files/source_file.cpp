#include "files/source_file.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "common/failure.hpp"
#include "files/file_names.hpp"
#include "process/stop_request.hpp"
#include "text/character_classes.hpp"
#include "text/tab_stops.hpp"

namespace meridox {

namespace {

constexpr std::size_t bufferSize = std::size_t{64} * 1024;
constexpr int endOfFile = -1;
constexpr int tab = '\t';
constexpr int lineFeed = '\n';
constexpr int carriageReturn = '\r';
constexpr int ctrlZ = '\x1a';
constexpr int blank = ' ';
constexpr int quote = '"';
constexpr int comma = ',';

// An over-long item is still read to its end, so that the next read starts
// behind it; only its first characters are kept.
void append(Text& item, bool& tooLong, int code)
{
    if (item.size() < maxTextLength) {
        item += static_cast<char>(code);
    } else {
        tooLong = true;
    }
}

// How many of count more bytes the item still takes; tooLong when not all.
std::size_t roomFor(const Text& item, bool& tooLong, std::size_t count)
{
    const std::size_t room = maxTextLength - std::min(item.size(), maxTextLength);
    if (count > room) {
        tooLong = true;
    }
    return std::min(count, room);
}

void appendBlanks(Text& item, bool& tooLong, std::size_t count)
{
    item.append(roomFor(item, tooLong, count), ' ');
}

void appendRun(Text& item, bool& tooLong, const char* bytes, std::size_t count)
{
    item.append(bytes, roomFor(item, tooLong, count));
}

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
std::size_t plainRunLength(const char* bytes, std::size_t count)
{
    std::size_t run = 0;
    while (run < count && !decisionBytes[static_cast<unsigned char>(bytes[run])]) {
        ++run;
    }
    return run;
}

}  // namespace

SourceFile::~SourceFile()
{
    close();
}

void SourceFile::open(const WholeName& name)
{
    if (isOpen()) {
        throw std::logic_error("source file already open");
    }
    OpenedFile opened = openByName(name, OpenMode::reading);
    fd_ = opened.fd;
    path_ = std::move(opened.path);
    struct stat status {};
    regularFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    buffer_.resize(bufferSize);
    position_ = 0;
    filled_ = 0;
    column_ = 0;
    atEnd_ = false;
    readError_ = 0;
    deferredError_ = 0;
    started_ = false;
    ended_ = false;
    endReason_ = SourceEnd::fileEnd;
    utf16_ = Utf16Kind::none;
    utf16Name_ = {};
}

void SourceFile::close() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ssize_t SourceFile::readBlock(char* into, std::size_t room)
{
    for (;;) {
        // A source that is a pipe may keep the read waiting; Ctrl+C must
        // still end the program, also when it came just before the wait.
        throwIfStopRequested();
        pollfd ready[2] = {{fd_, POLLIN, 0}, {stopWakeFd(), POLLIN, 0}};
        const nfds_t watched = stopWakeFd() >= 0 ? 2 : 1;
        // A regular file never keeps a read waiting.
        int outcome = regularFile_ ? 1 : ::poll(ready, watched, 0);
        if (outcome == 0) {
            if (beforeWait_) {
                beforeWait_();
            }
            outcome = ::poll(ready, watched, -1);
        }
        if (outcome < 0 && errno == EINTR) {
            continue;
        }
        if (stopRequested()) {
            continue;
        }
        const ssize_t count = ::read(fd_, into, room);
        if (count >= 0) {
            return count;
        }
        if (errno != EINTR) {
            readError_ = errno;
            return -1;
        }
    }
}

bool SourceFile::fill()
{
    if (deferredError_ != 0) {
        readError_ = std::exchange(deferredError_, 0);
        position_ = 0;
        filled_ = 0;
        return false;
    }
    if (atEnd_) {
        return false;
    }
    // The first block is gathered up to what tells UTF-16, however few bytes
    // a pipe hands over at a time.
    std::size_t kept = 0;
    ssize_t count = 0;
    do {
        count = readBlock(buffer_.data() + kept, buffer_.size() - kept);
        kept += count > 0 ? static_cast<std::size_t>(count) : 0;
    } while (!started_ && count > 0 && kept < examinedUtf16Bytes);
    if (count <= 0) {
        atEnd_ = true;
    }
    if (kept == 0) {
        // Whatever follows a failed read cannot be trusted: the file ends here.
        position_ = 0;
        filled_ = 0;
        return false;
    }
    position_ = 0;
    filled_ = kept;
    if (count < 0) {
        // What came before the failure is read first.
        deferredError_ = std::exchange(readError_, 0);
    }
    return startBlock();
}

// Looks at the first block once: read as single bytes, UTF-16 text would give
// fields full of NULs. False when it is UTF-16, which gives no item at all.
bool SourceFile::startBlock()
{
    if (started_) {
        return true;
    }
    started_ = true;
    utf16_ = detectUtf16({buffer_.data(), filled_});
    utf16Name_ = iconvNameOfUtf16({buffer_.data(), filled_});
    if (utf16_ == Utf16Kind::none) {
        return true;
    }
    atEnd_ = true;
    ended_ = true;
    endReason_ = SourceEnd::utf16;
    deferredError_ = 0;
    filled_ = 0;
    return false;
}

std::string_view SourceFile::lookAhead(std::size_t lines)
{
    if (!isOpen() || started_ || !fill()) {
        return {};
    }
    const auto lineEnds = [this] {
        // A CR LF counts twice, which only makes the look shorter.
        return static_cast<std::size_t>(
            std::count_if(buffer_.data(), buffer_.data() + filled_,
                          [](char c) { return c == carriageReturn || c == lineFeed; }));
    };
    // A slow source (a pipe) is not waited for: what has come is looked at,
    // so that a column log that trickles in is still converted as it comes.
    const auto arrived = [this] {
        pollfd ready{fd_, POLLIN, 0};
        return regularFile_ || ::poll(&ready, 1, 0) > 0;
    };
    while (!atEnd_ && filled_ < buffer_.size() && lineEnds() < lines && arrived()) {
        const ssize_t count = readBlock(buffer_.data() + filled_, buffer_.size() - filled_);
        if (count > 0) {
            filled_ += static_cast<std::size_t>(count);
            continue;
        }
        atEnd_ = true;
        if (count < 0) {
            filled_ = 0;
        }
    }
    return {buffer_.data(), filled_};
}

int SourceFile::peek()
{
    if (position_ == filled_ && !fill()) {
        return endOfFile;
    }
    return static_cast<unsigned char>(buffer_[position_]);
}

void SourceFile::consume(int code) noexcept
{
    ++position_;
    if (code == carriageReturn || code == lineFeed) {
        column_ = 0;
    } else if (code == tab) {
        column_ = columnAfterTab(column_);
    } else {
        ++column_;
    }
}

void SourceFile::consumeLineFeedAfterCr()
{
    if (peek() == lineFeed) {
        consume(lineFeed);
    }
}

void SourceFile::skipBlankSpace()
{
    for (int code = peek(); code != endOfFile && isBlankSpace(static_cast<char>(code));
         code = peek()) {
        consume(code);
    }
}

// What follows the end mark: only further end marks and blank space may be
// passed over without a word.
bool SourceFile::textBehindEndMark()
{
    for (int code = peek(); code != endOfFile; code = peek()) {
        if (code != ctrlZ && code != blank && code != tab && code != carriageReturn &&
            code != lineFeed) {
            return true;
        }
        ++position_;
    }
    return false;
}

void SourceFile::readQuoted(Text& item, bool& tooLong)
{
    consume(quote);
    unclosed_ = true;
    for (int code = peek(); code != endOfFile; code = peek()) {
        consume(code);
        if (code == quote) {
            unclosed_ = false;
            break;
        }
        if (code == carriageReturn || code == lineFeed) {
            spannedLines_ = true;
        }
        append(item, tooLong, code);
    }
    for (int code = peek(); code != endOfFile && isItemLead(static_cast<char>(code));
         code = peek()) {
        consume(code);
    }
    const int next = peek();
    if (next == comma) {
        consume(next);
    } else if (next == carriageReturn) {
        consume(next);
        consumeLineFeedAfterCr();
    }
}

void SourceFile::readPlain(Text& item, bool& tooLong)
{
    for (int code = peek(); code != endOfFile && code != ctrlZ; code = peek()) {
        // The bytes up to the next one that needs a decision are kept as they are.
        const std::size_t run = plainRunLength(buffer_.data() + position_, filled_ - position_);
        if (run > 0) {
            appendRun(item, tooLong, buffer_.data() + position_, run);
            position_ += run;
            column_ += run;
            continue;
        }
        if (code == tab) {
            const std::size_t stop = columnAfterTab(column_);
            appendBlanks(item, tooLong, stop - column_);
            consume(code);
            continue;
        }
        consume(code);
        if (code == comma) {
            return;
        }
        if (code == carriageReturn) {
            consumeLineFeedAfterCr();
            return;
        }
        // Linux editors end lines with a line feed alone.
        if (code == lineFeed) {
            return;
        }
    }
}

void SourceFile::readWholeLine(Text& line, bool& tooLong)
{
    for (int code = peek(); code != endOfFile && code != ctrlZ; code = peek()) {
        consume(code);
        if (code == lineFeed) {
            return;
        }
        if (code == carriageReturn) {
            consumeLineFeedAfterCr();
            return;
        }
        append(line, tooLong, code);
    }
}

ReadResult SourceFile::ended() const
{
    ReadResult result{ReadResult::Kind::endOfSource, {}};
    result.end = endReason_;
    return result;
}

ReadResult SourceFile::readItem()
{
    spannedLines_ = false;
    unclosed_ = false;
    if (isOpen() && !ended_) {
        while (position_ < filled_ && isBlankSpace(buffer_[position_])) {
            consume(static_cast<unsigned char>(buffer_[position_]));
        }
        // A plain item whose end, and the LF after its CR, lie in the buffer:
        // the run up to its end is the item as readPlain would build it.
        if (position_ < filled_ && buffer_[position_] != quote) {
            const char* const start = buffer_.data() + position_;
            const std::size_t run = plainRunLength(start, filled_ - position_);
            const std::size_t end = position_ + run;
            if (run <= maxTextLength && end + 1 < filled_) {
                if (buffer_[end] == comma) {
                    position_ = end + 1;
                    column_ += run + 1;
                    return {ReadResult::Kind::item, {start, run}};
                }
                if (buffer_[end] == lineFeed) {
                    position_ = end + 1;
                    column_ = 0;
                    return {ReadResult::Kind::item, {start, run}};
                }
                if (buffer_[end] == carriageReturn) {
                    position_ = end + (buffer_[end + 1] == lineFeed ? 2 : 1);
                    column_ = 0;
                    return {ReadResult::Kind::item, {start, run}};
                }
            }
        }
    }
    return readCopied(false);
}

ReadResult SourceFile::readLine()
{
    spannedLines_ = false;
    unclosed_ = false;
    // A line whose end, and the LF after its CR, lie in the buffer is handed
    // on in place.
    if (isOpen() && !ended_ && position_ < filled_) {
        const char* const start = buffer_.data() + position_;
        const std::size_t count = filled_ - position_;
        const auto end = std::find_if(start, start + count, [](char c) {
            return c == carriageReturn || c == lineFeed || c == ctrlZ;
        });
        const auto run = static_cast<std::size_t>(end - start);
        if (run <= maxTextLength && run + 1 < count && *end != ctrlZ) {
            position_ += run + (*end == carriageReturn && end[1] == lineFeed ? 2 : 1);
            column_ = 0;
            return {ReadResult::Kind::item, {start, run}};
        }
    }
    return readCopied(true);
}

ReadResult SourceFile::readCopied(bool wholeLine)
{
    if (!isOpen()) {
        return {ReadResult::Kind::readError, {}, false, EBADF};
    }
    if (ended_) {
        return ended();
    }
    if (!wholeLine) {
        skipBlankSpace();
    }
    const int first = peek();
    if (first == ctrlZ) {
        // The DOS end mark ends the source for good, whatever follows it.
        ended_ = true;
        endReason_ = textBehindEndMark() ? SourceEnd::textAfterEndMark : SourceEnd::endMark;
    }
    copied_.clear();
    bool tooLong = false;
    if (first != endOfFile && first != ctrlZ) {
        if (wholeLine) {
            readWholeLine(copied_, tooLong);
        } else if (first == quote) {
            readQuoted(copied_, tooLong);
        } else {
            readPlain(copied_, tooLong);
        }
    }
    // An item cut short by a failed read is not handed on.
    if (readError_ != 0) {
        const int error = readError_;
        readError_ = 0;
        return {ReadResult::Kind::readError, {}, false, error};
    }
    if (first == endOfFile || first == ctrlZ) {
        return ended();
    }
    if (tooLong) {
        ReadResult result{ReadResult::Kind::tooLong, {}, spannedLines_};
        result.unclosed = unclosed_;
        return result;
    }
    ReadResult result{ReadResult::Kind::item, copied_, spannedLines_};
    result.unclosed = unclosed_;
    return result;
}

}  // namespace meridox
