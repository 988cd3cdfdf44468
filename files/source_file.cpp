#include "files/source_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/failure.hpp"
#include "files/file_names.hpp"
#include "process/stop_request.hpp"
#include "text/utf32_detection.hpp"

namespace meridox {

namespace {

constexpr std::size_t bufferSize = std::size_t{64} * 1024;
constexpr int tab = '\t';
constexpr int lineFeed = '\n';
constexpr int carriageReturn = '\r';
constexpr int ctrlZ = '\x1a';
constexpr int blank = ' ';

}  // namespace

SourceFile::~SourceFile()
{
    close();
}

void SourceFile::open(const WholeName& name, CaseLookup* names)
{
    if (isOpen()) {
        throw std::logic_error("source file already open");
    }
    if (namesStandardStream(name.text())) {
        // A copy of its own, closed as any source is.
        fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) {
            throw Failure(FailureKind::opening, name.text(), errno);
        }
        path_ = name.text();
    } else {
        OpenedFile opened = openByName(name, OpenMode::reading, nullptr, names);
        fd_ = opened.fd;
        path_ = std::move(opened.path);
    }
    struct stat status {};
    regularFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    buffer_.resize(bufferSize + 1);
    position_ = 0;
    setFilled(0);
    atEnd_ = false;
    readError_ = 0;
    deferredError_ = 0;
    started_ = false;
    ended_ = false;
    endReason_ = SourceEnd::fileEnd;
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
        setFilled(0);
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
        count = readBlock(buffer_.data() + kept, room() - kept);
        kept += count > 0 ? static_cast<std::size_t>(count) : 0;
    } while (!started_ && count > 0 && kept < examinedUtf16Bytes);
    if (count <= 0) {
        atEnd_ = true;
    }
    if (kept == 0) {
        // Whatever follows a failed read cannot be trusted: the file ends here.
        position_ = 0;
        setFilled(0);
        return false;
    }
    position_ = 0;
    setFilled(kept);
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
    // UTF-32 first: its byte order mark begins as UTF-16's does.
    utf16Name_ = iconvNameOfUtf32({buffer_.data(), filled_});
    if (utf16Name_.empty()) {
        utf16Name_ = iconvNameOfUtf16({buffer_.data(), filled_});
    }
    if (utf16Name_.empty()) {
        return true;
    }
    atEnd_ = true;
    ended_ = true;
    endReason_ = SourceEnd::utf16;
    deferredError_ = 0;
    setFilled(0);
    return false;
}

std::string_view SourceFile::lookAhead(std::size_t lines, LookDecided decided)
{
    if (!isOpen() || started_ || !fill()) {
        return {};
    }
    // Line ends as a line reader counts them: CR LF, LF or CR. Only the bytes
    // that came last are counted, however many reads the look takes.
    std::size_t lineEnds = 0;
    const auto countLineEnds = [this, &lineEnds](std::size_t from) {
        bool newLine = false;
        for (std::size_t at = from; at < filled_; ++at) {
            const char code = buffer_[at];
            if (code == carriageReturn ||
                (code == lineFeed && (at == 0 || buffer_[at - 1] != carriageReturn))) {
                ++lineEnds;
                newLine = true;
            }
        }
        return newLine;
    };
    bool newLine = countLineEnds(0);
    // The lines may be as long as a line that is read is kept: the buffer
    // grows for them, never beyond.
    const std::size_t lookLimit = std::max(bufferSize, lines * (maxTextLength + 2));
    // A slow source (a pipe) is waited for as every read waits: the look
    // decides how the whole source is read.
    while (!atEnd_ && lineEnds < lines && !(newLine && decided({buffer_.data(), filled_}))) {
        if (filled_ == room()) {
            if (room() >= lookLimit) {
                break;
            }
            buffer_.resize(std::min(lookLimit, room() * 2) + 1);
        }
        const std::size_t from = filled_;
        const ssize_t count = readBlock(buffer_.data() + filled_, room() - filled_);
        if (count <= 0) {
            atEnd_ = true;
            if (count < 0) {
                // What came before the failure is read first, as in fill().
                deferredError_ = std::exchange(readError_, 0);
            }
            break;
        }
        setFilled(filled_ + static_cast<std::size_t>(count));
        newLine = countLineEnds(from);
    }
    return {buffer_.data(), filled_};
}

void SourceFile::takeLineFeedAfterCr()
{
    if (peek() == lineFeed) {
        ++position_;
    }
}

// What follows the end mark: only further end marks and blank space may be
// passed over without a word.
bool SourceFile::textBehindEndMark()
{
    for (int code = peek(); code != noByte; code = peek()) {
        if (code != ctrlZ && code != blank && code != tab && code != carriageReturn &&
            code != lineFeed) {
            return true;
        }
        ++position_;
    }
    return false;
}

bool SourceFile::endMarkAhead()
{
    if (peek() != ctrlZ) {
        return false;
    }
    ended_ = true;
    endReason_ = textBehindEndMark() ? SourceEnd::textAfterEndMark : SourceEnd::endMark;
    return true;
}

ReadResult SourceFile::unreadable() const
{
    if (!isOpen()) {
        return {ReadResult::Kind::readError, {}, false, EBADF};
    }
    ReadResult result{ReadResult::Kind::endOfSource, {}};
    result.end = endReason_;
    return result;
}

ReadResult SourceFile::finishCopied(bool atEnd, const CappedText& copy)
{
    // What was cut short by a failed read is not handed on.
    if (readError_ != 0) {
        return {ReadResult::Kind::readError, {}, false, std::exchange(readError_, 0)};
    }
    if (atEnd) {
        ReadResult result{ReadResult::Kind::endOfSource, {}};
        result.end = endReason_;
        return result;
    }
    if (copy.tooLong) {
        return {ReadResult::Kind::tooLong, {}};
    }
    return {ReadResult::Kind::item, copy.text};
}

void SourceFile::readWholeLine(CappedText& line)
{
    for (int code = peek(); code != noByte && code != ctrlZ; code = peek()) {
        ++position_;
        if (code == lineFeed) {
            return;
        }
        if (code == carriageReturn) {
            takeLineFeedAfterCr();
            return;
        }
        line.add(static_cast<char>(code));
    }
}

ReadResult SourceFile::readLine()
{
    if (!readable()) {
        return unreadable();
    }
    // A line whose end, and the LF after its CR, lie in the buffer is handed
    // on in place.
    if (position_ < filled_) {
        const char* const start = buffer_.data() + position_;
        const std::size_t count = filled_ - position_;
        const auto end = std::find_if(start, start + count, [](char c) {
            return c == carriageReturn || c == lineFeed || c == ctrlZ;
        });
        const auto run = static_cast<std::size_t>(end - start);
        if (run <= maxTextLength && run + 1 < count && *end != ctrlZ) {
            position_ += run + (*end == carriageReturn && end[1] == lineFeed ? 2 : 1);
            return {ReadResult::Kind::item, {start, run}};
        }
    }
    const bool atEnd = peek() == noByte || endMarkAhead();
    copied_.clear();
    if (!atEnd) {
        readWholeLine(copied_);
    }
    return finishCopied(atEnd, copied_);
}

}  // namespace meridox
