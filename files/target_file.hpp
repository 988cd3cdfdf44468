#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text.hpp"

namespace meridox {

class SourceFile;

// The target data file: created, or opened as it is and emptied only by
// cutToEmpty; every line lands whole, text and CR LF in one system write. A
// line that cannot be written whole is taken back, so the file never ends in
// a piece of a line.
class TargetFile {
public:
    TargetFile() = default;
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Failures: 76 directory missing, 75 refused (read-only file, a directory),
    // 64 empty name or one with * or ?, 67 no free handle, 55 already open;
    // 75 also when the name leads to the open source, which must not be emptied.
    // The file stays locked until it is closed: one run per target.
    void open(const Text& name, const SourceFile* source = nullptr);
    // Cuts an existing file to length 0, before its first line. Failures:
    // 57 the system refused, 52 not open.
    void cutToEmpty();
    // Failures: 61 disk full, 57 other write error, 52 not open.
    void writeLine(std::string_view text);

    // A line can also wait in a queue and go out later, still in a system
    // write of its own: writes that follow one another run faster than
    // writes between other work.
    void queueLine(std::string_view text);
    [[nodiscard]] std::size_t queuedLines() const noexcept { return queueEnds_.size(); }
    // Writes the queued lines in order and empties the queue. After a failure
    // (as for writeLine), failedLine() tells which one failed; the lines after
    // it are dropped unwritten.
    void writeQueued();
    [[nodiscard]] std::size_t failedLine() const noexcept { return failedLine_; }

    // Queued lines are dropped.
    void close() noexcept;
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }

private:
    void takeBackPartialLine(bool anyWritten) noexcept;
    void writeWhole(iovec* pending, int pendingCount);
    int fd_ = -1;
    Text queue_;                          // the queued lines with their CR LF
    std::vector<std::size_t> queueEnds_;  // where each ends in queue_
    std::size_t failedLine_ = 0;
    off_t wholeLinesEnd_ = 0;  // where the last whole line ends
};

}  // namespace meridox
