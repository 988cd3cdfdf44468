#include "common/target_file.hpp"

#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/failure.hpp"
#include "common/file_names.hpp"
#include "common/source_file.hpp"

namespace meridox {

TargetFile::~TargetFile()
{
    close();
}

void TargetFile::open(const Text& name, const SourceFile* source)
{
    if (isOpen()) {
        throw Failure(failure::fileAlreadyOpen);
    }
    fd_ = openByName(name, OpenMode::writing, source != nullptr ? source->descriptor() : -1);
}

void TargetFile::writeLine(const Text& text)
{
    if (!isOpen()) {
        throw Failure(failure::badFileNumber);
    }
    static const char lineEnd[] = {'\r', '\n'};
    // writev only reads through these pointers.
    std::array<iovec, 2> pieces{{{const_cast<char*>(text.data()), text.size()},
                                 {const_cast<char*>(lineEnd), sizeof lineEnd}}};
    iovec* pending = pieces.data();
    int pendingCount = static_cast<int>(pieces.size());
    while (pendingCount > 0) {
        const ssize_t written = ::writev(fd_, pending, pendingCount);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(errno == ENOSPC || errno == EDQUOT ? failure::diskFull
                                                             : failure::deviceFailure);
        }
        if (written == 0) {
            throw Failure(failure::diskFull);
        }
        // A short write: go on with what the system did not take.
        auto rest = static_cast<std::size_t>(written);
        while (pendingCount > 0 && rest >= pending->iov_len) {
            rest -= pending->iov_len;
            ++pending;
            --pendingCount;
        }
        if (pendingCount > 0) {
            pending->iov_base = static_cast<char*>(pending->iov_base) + rest;
            pending->iov_len -= rest;
        }
    }
}

void TargetFile::close() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace meridox
