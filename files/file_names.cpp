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
    if (std::any_of(name.begin(), name.end(), isControlByte)) {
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

namespace {

// Where a chain of symbolic links from path ends, as the system follows it
// (40 links at most), whether a file is there or not; ELOOP beyond that.
std::string endOfLinks(const std::string& path)
{
    constexpr int mostLinks = 40;
    std::string name = path;
    for (int links = 0; links <= mostLinks; ++links) {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return name;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return name;
        }
        target.resize(static_cast<std::size_t>(length));
        name = target.front() == '/' ? target : parentOf(name) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

// The target as it is to be replaced: its links followed once, and an
// existing file opened only to check that it may be written and to lock it.
void lookAtTarget(OpenedFile& opened, const Text& name, int listingError)
{
    constexpr int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A device, FIFO or terminal is written where it is, as the name leads to
    // it (/dev/stdout too, whose link names no path).
    struct stat through {};
    if (::stat(opened.path.c_str(), &through) == 0 && !S_ISREG(through.st_mode) &&
        !S_ISDIR(through.st_mode)) {
        opened.fd = ::open(opened.path.c_str(), O_WRONLY | common);
        if (opened.fd < 0) {
            throw Failure(FailureKind::opening, name, errno);
        }
        return;
    }
    const std::string resolved = endOfLinks(opened.path);
    if (resolved.empty()) {
        throw Failure(FailureKind::opening, name, errno);
    }
    // A link may have appeared since the name was checked: what is replaced
    // is where the chain ends now, and that must be no log either.
    if (namesALog(resolved)) {
        throw Failure(FailureKind::keptIntact, name);
    }
    opened.path = resolved;
    // Never through a link that appeared since: the file itself or nothing.
    opened.fd = ::open(resolved.c_str(), O_WRONLY | O_NOFOLLOW | common);
    if (opened.fd >= 0) {
        return;
    }
    if (errno != ENOENT) {
        throw Failure(FailureKind::opening, name, errno);
    }
    // Not there yet: its directory must be, and it must be one.
    struct stat directory {};
    const std::string parent = parentOf(resolved);
    const int error = resolved.back() == '/'                    ? EISDIR
                      : ::stat(parent.c_str(), &directory) != 0 ? errno
                      : S_ISDIR(directory.st_mode)              ? 0
                                                                : ENOTDIR;
    if (error != 0) {
        // Not there as typed, and its directory could not be looked through
        // for the name in another case: that is the cause, not its absence.
        throw Failure(FailureKind::opening, name,
                      error == ENOENT && listingError != 0 ? listingError : error);
    }
}

}  // namespace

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
    if (opened.path.empty()) {
        throw Failure(FailureKind::badName, name);
    }
    if (mode == OpenMode::writing) {
        if (namesALog(opened.path)) {
            throw Failure(FailureKind::keptIntact, name);
        }
        lookAtTarget(opened, name, listingError);
        if (opened.fd < 0) {
            return opened;  // nothing there yet
        }
    } else {
        // Non-blocking only for the open itself: a FIFO without a partner
        // must not hang the program.
        opened.fd = ::open(opened.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    const int fd = opened.fd;
    if (fd < 0) {
        // Not there as typed, and its directory could not be looked through
        // for the name in another case: that is the cause, not its absence.
        const int error = errno == ENOENT && listingError != 0 ? listingError : errno;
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
    // One run per target: a second one is refused while the first holds it.
    if (mode == OpenMode::writing && S_ISREG(status.st_mode) && lockedElsewhere(fd)) {
        refuse(FailureKind::locked, EWOULDBLOCK);
    }
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags >= 0) {
        (void)::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    }
    return opened;
}

}  // namespace meridox
