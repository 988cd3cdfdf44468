#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_names.hpp"
#include "text/text.hpp"

namespace meridox {

class SourceFile;

// The target data file: created, or opened as it is and emptied only by
// cutToEmpty; every line lands whole, from one buffer in one system write. A
// line that cannot be written whole is taken back, so the file never ends in
// a piece of a line.
class TargetFile {
public:
    TargetFile() = default;
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Fails as openByName does; a name that leads to the open source, which
    // must not be emptied, is kept intact. The file stays locked until it is
    // closed: one run per target. The name is looked up through names as
    // openByName does. "-" is standard output, which has no lock, no guard,
    // and is never cut or removed.
    void open(const WholeName& name, const SourceFile* source = nullptr,
              CaseLookup* names = nullptr);
    // Removes the file again when this run created it and it is still there
    // under its name; it stays open (and locked) until close.
    void removeIfCreated() noexcept;
    // Cuts an existing file to length 0, before its first line; a refusal is
    // a writing failure with its errno.
    void cutToEmpty();
    // One line, its line end included. A refused write is a writing failure
    // with its errno (ENOSPC also when the system takes nothing more). A stop
    // request ends a write that waits for a stalled reader (StopRequested).
    void writeLine(std::string_view line);

    // Closes the file; what the system reports only now (a write that NFS or
    // a quota refuses late) is a writing failure with its errno.
    void finish();
    void close() noexcept;
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }

private:
    void takeBackPartialLine(bool anyWritten) noexcept;
    Text name_;
    int fd_ = -1;
    std::string createdPath_;  // where this run created the file, else empty
    off_t wholeLinesEnd_ = 0;  // where the last whole line ends
    bool mayStall_ = false;    // a FIFO or the like, whose reader may stall
    bool stream_ = false;      // standard output
};

}  // namespace meridox
