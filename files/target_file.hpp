#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "files/file_names.hpp"
#include "text/text.hpp"

namespace meridox {

class CaseLookup;
class SourceFile;

// What a target that is not kept holds afterwards.
enum class TargetFate {
    oldContentKept,  // it was there, and stays byte for byte as it was
    notCreated,      // it was not there, and is not now
    partlyWritten,   // a device or FIFO, written directly: it took what it took
};

// The target data file, replaced whole or not at all: its lines go to a
// temporary file beside it (".NAME.meridox-PID", in the directory where the
// chain of the target's links ends), which keep() makes durable and renames
// over the target; anything else leaves the target as it was. A target that
// is not a regular file (a device, a FIFO) is written directly. Every line
// lands whole, from one buffer in one system write; a line that cannot be
// written whole is taken back, so the file never ends in a piece of a line.
class TargetFile {
public:
    TargetFile() = default;
    // Discards what was not kept.
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Fails as openByName does for writing, and as opening with its errno
    // when the temporary file cannot be made; a name that leads to the open
    // source is kept intact. An existing target stays locked until it is
    // kept or discarded: one run per target. The name is looked up through
    // names as openByName does, and names hears of the files this makes,
    // renames and removes; it must outlive the file.
    // "-" is standard output, written directly.
    void open(const WholeName& name, const SourceFile* source = nullptr,
              CaseLookup* names = nullptr);
    // One line, its line end included. A refused write is a writing failure
    // with its errno (ENOSPC also when the system takes nothing more). A stop
    // request ends a write that waits for a stalled reader (StopRequested).
    void writeLine(std::string_view line);

    // Makes the lines the target: flushed to the disk and renamed over it,
    // an existing file's mode, owner and group (where the run may set them)
    // carried over; a target written directly is closed. A failure, also one
    // that the system reports only at the close, is a writing failure with
    // its errno, and the target is then as discard() leaves it.
    void keep();
    // Leaves the target as it was: the temporary file removed (a target
    // written directly keeps what it took).
    void discard() noexcept;

    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    // What the target holds when it is not kept.
    [[nodiscard]] TargetFate fateUnlessKept() const noexcept { return fate_; }

private:
    void createTemporary();
    void carryOver(const struct stat& target) noexcept;
    void releaseTarget() noexcept;
    bool changeEntry(const std::string& path, bool listed, const std::function<bool()>& change);
    void takeBackPartialLine(bool anyWritten) noexcept;
    Text name_;
    CaseLookup* names_ = nullptr;
    int fd_ = -1;                // where the lines go
    int lockFd_ = -1;            // the existing target, held locked
    std::string targetPath_;     // where the chain of links ends
    std::string temporaryPath_;  // empty for a target written directly
    TargetFate fate_ = TargetFate::notCreated;
    off_t wholeLinesEnd_ = 0;  // where the last whole line ends
    bool mayStall_ = false;    // a FIFO or the like, whose reader may stall
    bool stream_ = false;      // standard output ("-"), never cut
};

}  // namespace meridox
