#include "files/target_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/failure.hpp"
#include "files/case_lookup.hpp"
#include "files/file_names.hpp"
#include "files/log_guard.hpp"
#include "files/source_file.hpp"
#include "process/stop_request.hpp"
#include "process/unfinished_file.hpp"

namespace meridox {

TargetFile::~TargetFile()
{
    discard();
}

void TargetFile::open(const WholeName& name, const SourceFile* source, CaseLookup* names)
{
    if (isOpen()) {
        throw std::logic_error("target file already open");
    }
    name_ = name.text();
    names_ = names;
    stream_ = namesStandardStream(name_);
    if (stream_) {
        // Standard output is written directly, with no lock, guard or rename.
        fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) {
            throw Failure(FailureKind::opening, name_, errno);
        }
        fate_ = TargetFate::partlyWritten;
        wholeLinesEnd_ = 0;
        mayStall_ = writesMayWait(fd_);
        return;
    }
    OpenedFile kept;
    if (source != nullptr) {
        kept.fd = source->descriptor();
        kept.path = source->path();
    }
    const OpenedFile opened =
        openByName(name, OpenMode::writing, source != nullptr ? &kept : nullptr, names);
    targetPath_ = opened.path;
    wholeLinesEnd_ = 0;
    struct stat status {};
    if (opened.fd >= 0 && (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        fd_ = opened.fd;
        fate_ = TargetFate::partlyWritten;
        mayStall_ = writesMayWait(fd_);
        return;
    }
    lockFd_ = opened.fd;
    fate_ = lockFd_ >= 0 ? TargetFate::oldContentKept : TargetFate::notCreated;
    mayStall_ = false;
    try {
        createTemporary();
    } catch (...) {
        releaseTarget();
        throw;
    }
    if (lockFd_ >= 0) {
        carryOver(status);
    }
}

void TargetFile::createTemporary()
{
    // Beside the target, so that the rename stays on its file system; hidden,
    // and named for the target and for this process.
    const std::size_t slash = targetPath_.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string{} : targetPath_.substr(0, slash + 1);
    const std::string base = targetPath_.substr(directory.size());
    const std::string mark = ".meridox-" + std::to_string(::getpid());
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string suffix = attempt == 0 ? mark : mark + "-" + std::to_string(attempt);
        std::string path = directory;
        path += '.';
        path += std::string_view(base).substr(0, NAME_MAX - 1 - suffix.size());
        path += suffix;
        int fd = -1;
        const bool made = changeEntry(path, false, [&path, &fd] {
            fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
            return fd >= 0;
        });
        if (made) {
            fd_ = fd;
            temporaryPath_ = path;
            markUnfinishedFile(temporaryPath_.c_str());
            return;
        }
        if (errno != EEXIST) {
            // A directory that is there but makes no such name (/proc) is
            // not a directory missing.
            const int error = errno;
            struct stat status {};
            const bool directoryThere =
                error == ENOENT &&
                ::stat(directory.empty() ? "." : directory.c_str(), &status) == 0 &&
                S_ISDIR(status.st_mode);
            throw Failure(directoryThere ? FailureKind::creating : FailureKind::opening, name_,
                          error);
        }
    }
    throw Failure(FailureKind::opening, name_, EEXIST);
}

// A batch's lookup keeps what it knows of the directory: the change is its own.
bool TargetFile::changeEntry(const std::string& path, bool listed,
                             const std::function<bool()>& change)
{
    return names_ != nullptr ? names_->changeOwnEntry(path, listed, change) : change();
}

void TargetFile::carryOver(const struct stat& target) noexcept
{
    // The owner first: a change of owner clears the set-id bits. Whoever may
    // not give the file away may still give it a group of their own.
    if (::fchown(fd_, target.st_uid, target.st_gid) != 0) {
        (void)!::fchown(fd_, static_cast<uid_t>(-1), target.st_gid);
    }
    (void)!::fchmod(fd_, target.st_mode & 07777);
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

void TargetFile::keep()
{
    if (!isOpen()) {
        throw std::logic_error("target file not open");
    }
    const int fd = std::exchange(fd_, -1);
    if (temporaryPath_.empty()) {
        if (::close(fd) != 0) {
            throw Failure(FailureKind::writing, name_, errno);
        }
        return;
    }
    // What NFS or a quota refuses only at the flush or the close fails here,
    // before the old file is gone. EINVAL: a file system that has no flush.
    int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && !changeEntry(targetPath_, true, [this] {
            return ::rename(temporaryPath_.c_str(), targetPath_.c_str()) == 0;
        })) {
        error = errno;
    }
    if (error != 0) {
        discard();
        throw Failure(FailureKind::writing, name_, error);
    }
    // The new name lasts a crash once its directory is flushed too; the file
    // is in place either way, so a refusal here changes nothing.
    if (const int directory =
            ::open(parentOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
    forgetUnfinishedFile();
    temporaryPath_.clear();
    releaseTarget();
}

void TargetFile::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        forgetUnfinishedFile();
        try {
            (void)changeEntry(temporaryPath_, false,
                              [this] { return ::unlink(temporaryPath_.c_str()) == 0; });
        } catch (...) {
            // Out of memory for the case lookup's note: the file goes all the same.
            (void)::unlink(temporaryPath_.c_str());
        }
        temporaryPath_.clear();
    }
    releaseTarget();
}

void TargetFile::releaseTarget() noexcept
{
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace meridox
