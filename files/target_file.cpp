#include "files/target_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "common/failure.hpp"
#include "files/file_identity.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "process/stop_request.hpp"

namespace meridox {

TargetFile::~TargetFile()
{
    close();
}

void TargetFile::open(const WholeName& name, const SourceFile* source, CaseLookup* names)
{
    if (isOpen()) {
        throw std::logic_error("target file already open");
    }
    name_ = name.text();
    wholeLinesEnd_ = 0;
    createdPath_.clear();
    stream_ = namesStandardStream(name_);
    if (stream_) {
        fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) {
            throw Failure(FailureKind::opening, name_, errno);
        }
        mayStall_ = writesMayWait(fd_);
        return;
    }
    OpenedFile kept;
    if (source != nullptr) {
        kept.fd = source->descriptor();
        kept.path = source->path();
    }
    OpenedFile opened =
        openByName(name, OpenMode::writing, source != nullptr ? &kept : nullptr, names);
    fd_ = opened.fd;
    createdPath_.clear();
    if (opened.created) {
        // The name may be a link that the open created its file through.
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(opened.path.c_str(), nullptr), &std::free);
        createdPath_ = resolved != nullptr ? std::string(resolved.get()) : opened.path;
    }
    wholeLinesEnd_ = 0;
    mayStall_ = writesMayWait(fd_);
}

void TargetFile::cutToEmpty()
{
    if (!isOpen()) {
        throw std::logic_error("target file not open");
    }
    // A file that is empty already is not cut: on some file systems (ext4) a
    // cut file is written back as soon as it is closed, at a cost for every run.
    struct stat status {};
    if (!stream_ && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        ::ftruncate(fd_, 0) != 0) {
        throw Failure(FailureKind::writing, name_, errno);
    }
    wholeLinesEnd_ = 0;
}

void TargetFile::removeIfCreated() noexcept
{
    if (!isOpen() || createdPath_.empty()) {
        return;
    }
    // Only the file this run made: another may have taken its name since.
    struct stat own {};
    struct stat named {};
    if (::fstat(fd_, &own) == 0 && ::lstat(createdPath_.c_str(), &named) == 0 &&
        sameFile(own, named)) {
        (void)::unlink(createdPath_.c_str());
    }
    createdPath_.clear();
}

void TargetFile::takeBackPartialLine(bool anyWritten) noexcept
{
    // Only a regular file can be cut; a device or pipe keeps what it took. A
    // cut that fails is not told: the write failure that brought us here is.
    if (anyWritten && !stream_) {
        (void)!::ftruncate(fd_, wholeLinesEnd_);
    }
}

void TargetFile::writeLine(std::string_view line)
{
    if (!isOpen()) {
        throw std::logic_error("target file not open");
    }
    const char* rest = line.data();
    std::size_t restSize = line.size();
    bool anyWritten = false;
    while (restSize > 0) {
        // A FIFO whose reader stalls must not keep a stop waiting; a line up
        // to atomicWriteSize then goes into it whole or not at all.
        if (mayStall_ && !waitUntilWritable(fd_)) {
            throwStopRequested();
        }
        const ssize_t written = ::write(fd_, rest, restSize);
        if (written < 0) {
            const int error = errno;
            if (error == EINTR) {
                if (stopRequested()) {
                    takeBackPartialLine(anyWritten);
                    throwStopRequested();
                }
                continue;
            }
            takeBackPartialLine(anyWritten);
            throw Failure(FailureKind::writing, name_, error);
        }
        if (written == 0) {
            takeBackPartialLine(anyWritten);
            throw Failure(FailureKind::writing, name_, ENOSPC);
        }
        anyWritten = true;
        // A short write: go on with what the system did not take.
        rest += written;
        restSize -= static_cast<std::size_t>(written);
    }
    wholeLinesEnd_ += static_cast<off_t>(line.size());
}

void TargetFile::finish()
{
    if (fd_ < 0) {
        return;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        throw Failure(FailureKind::writing, name_, errno);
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
