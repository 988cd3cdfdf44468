#include "files/file_names.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>

#include "common/failure.hpp"
#include "files/case_lookup.hpp"
#include "files/file_identity.hpp"
#include "files/log_guard.hpp"
#include "text/cp437.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

bool directoryExists(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat status {};
    return ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string systemPath(const Text& name)
{
    Text typed = name;
    std::replace(typed.begin(), typed.end(), '\\', '/');
    return cp437ToUtf8(typed);
}

bool isWholeName(const Text& name)
{
    // A special key gives code 0, and a control code would reach the system
    // as its glyph: neither names the file that was meant.
    const bool plain = std::none_of(name.begin(), name.end(), isControlByte);
    if (!plain) {
        return false;
    }
    const std::string path = systemPath(name);
    if (path.size() >= PATH_MAX) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end - start > NAME_MAX) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

namespace {

// Whether another program holds a lock of either kind on the file.
bool lockedElsewhere(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return true;
    }
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 0;
    record.l_len = 0;  // the whole file, however long it grows
    return ::fcntl(fd, F_OFD_SETLK, &record) != 0 && (errno == EAGAIN || errno == EACCES);
}

}  // namespace

WholeName::WholeName(const Text& name) : name_(name)
{
    if (!isWholeName(name_)) {
        throw Failure(FailureKind::badName, name_);
    }
}

OpenedFile openByName(const WholeName& wholeName, OpenMode mode, const OpenedFile* keepIntact,
                      CaseLookup* names)
{
    CaseLookup once;
    CaseLookup& lookup = names != nullptr ? *names : once;
    const Text& name = wholeName.text();
    if (name.empty() || name.find_first_of("*?") != Text::npos) {
        throw Failure(FailureKind::badName, name);
    }
    OpenedFile opened;
    int listingError = 0;
    opened.path = lookup.resolve(systemPath(name), &listingError);
    const std::string& path = opened.path;
    if (path.empty()) {
        throw Failure(FailureKind::badName, name);
    }
    // Non-blocking only for the open itself: a FIFO without a partner must
    // not hang the program.
    // Never emptied here: only once the source has shown its header.
    constexpr int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.c_str(), (mode == OpenMode::reading ? O_RDONLY : O_WRONLY) | common);
    if (fd < 0 && errno == ENOENT && mode == OpenMode::writing) {
        if (namesALog(path)) {
            throw Failure(FailureKind::keptIntact, name);
        }
        opened.created = true;
        fd = lookup.create(path, O_WRONLY | common, 0666);
    }
    if (fd < 0) {
        // Not there as typed, and its directory could not be looked through
        // for the name in another case: that is the cause, not its absence.
        const int error = errno == ENOENT && listingError != 0 ? listingError : errno;
        // A directory that is there but makes no such name (/proc) is not
        // a directory missing.
        if (opened.created && error == ENOENT && directoryExists(path)) {
            throw Failure(FailureKind::creating, name, error);
        }
        throw Failure(FailureKind::opening, name, error);
    }
    const auto refuse = [fd, &name](FailureKind kind, int error) {
        ::close(fd);
        throw Failure(kind, name, error);
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        refuse(FailureKind::opening, S_ISDIR(status.st_mode) ? EISDIR : errno);
    }
    struct stat kept {};
    if (keepIntact != nullptr && ::fstat(keepIntact->fd, &kept) == 0 && sameFile(kept, status)) {
        refuse(FailureKind::keptIntact, 0);
    }
    if (mode == OpenMode::writing && !opened.created) {
        switch (guardOfExistingTarget(fd, path)) {
            case TargetGuard::log: refuse(FailureKind::keptIntact, 0); break;
            case TargetGuard::otherLink: refuse(FailureKind::otherLink, 0); break;
            case TargetGuard::none: break;
        }
    }
    // One run per target: a second one must not write into the first one's lines.
    if (mode == OpenMode::writing && S_ISREG(status.st_mode) && lockedElsewhere(fd)) {
        refuse(FailureKind::locked, EWOULDBLOCK);
    }
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags >= 0) {
        (void)::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    }
    opened.fd = fd;
    return opened;
}

}  // namespace meridox
