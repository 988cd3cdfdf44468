#include "files/file_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <map>
#include <string_view>

#include "common/failure.hpp"
#include "files/file_identity.hpp"
#include "files/log_guard.hpp"
#include "text/cp437.hpp"
#include "text/record_fields.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// The form in which names that differ only in case are one. An entry whose
// name has no exact code page 437 form would be one with names it is not: it
// has none (empty).
Text caseFreeForm(const std::string& entry)
{
    const Text entryText = utf8ToCp437(entry);
    if (cp437ToUtf8(entryText) != entry) {
        return {};
    }
    return upperCase(entryText);
}

// A directory as the case lookup read it: which one, as it was then, and its
// first entry in byte order for each case-free form. Kept while a
// CaseLookupMemo lives, so that many names in one directory read it once;
// read again once it has changed, unless the change is an entry this run
// made.
struct ReadDirectory {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::map<Text, std::string> firstOfForm;
};

std::map<std::string, ReadDirectory>& readDirectories()
{
    static std::map<std::string, ReadDirectory> directories;
    return directories;
}

int& memoScopes()
{
    static int scopes = 0;
    return scopes;
}

bool unchanged(const ReadDirectory& read, const struct stat& now)
{
    return read.device == now.st_dev && read.inode == now.st_ino &&
           read.modified.tv_sec == now.st_mtim.tv_sec &&
           read.modified.tv_nsec == now.st_mtim.tv_nsec;
}

// An entry among those read: the first in byte order stands for its form.
void addEntry(ReadDirectory& read, const std::string& entryName)
{
    const Text form = caseFreeForm(entryName);
    if (form.empty()) {
        return;
    }
    const auto [place, added] = read.firstOfForm.emplace(form, entryName);
    if (!added && entryName < place->second) {
        place->second = entryName;
    }
}

void takeStamp(ReadDirectory& read, const struct stat& now)
{
    read.device = now.st_dev;
    read.inode = now.st_ino;
    read.modified = now.st_mtim;
}

// The directory as it is now, read again only when it has changed (without
// a memo: always, into scratch); nothing, with the errno in error, when it
// cannot be read.
const ReadDirectory* currentEntries(const std::string& directory, int& error,
                                    ReadDirectory& scratch)
{
    const std::string path = directory.empty() ? "." : directory;
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) {
        error = errno;
        return nullptr;
    }
    auto& directories = readDirectories();
    const auto known = directories.find(directory);
    if (known != directories.end() && unchanged(known->second, now)) {
        return &known->second;
    }
    DIR* const stream = ::opendir(path.c_str());
    if (stream == nullptr) {
        error = errno;
        return nullptr;
    }
    ReadDirectory read;
    takeStamp(read, now);
    while (const dirent* entry = ::readdir(stream)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            addEntry(read, entryName);
        }
    }
    ::closedir(stream);
    ReadDirectory& kept = memoScopes() > 0 ? directories[directory] : scratch;
    kept = std::move(read);
    return &kept;
}

// The first entry in byte order that differs from part only in case, or
// empty; a directory that cannot be read gives its errno in listingError.
std::string caseVariant(const std::string& directory, const std::string& part, int& listingError)
{
    int error = 0;
    ReadDirectory scratch;
    const ReadDirectory* const read = currentEntries(directory, error, scratch);
    if (read == nullptr) {
        if (error != ENOENT && error != ENOTDIR && listingError == 0) {
            listingError = error;
        }
        return {};
    }
    const Text form = upperCase(utf8ToCp437(part));
    const auto found = read->firstOfForm.find(form);
    return found == read->firstOfForm.end() ? std::string{} : found->second;
}

// The directory part of a path as the case lookup names it: up to its last
// "/", empty for a bare name.
std::string lookupDirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// Where this run has just changed the directory of path itself: the
// directory it read before keeps its entries, with entry when one is given,
// as long as nothing else changed it.
void noteOwnChange(const std::string& directory, const struct stat& directoryBefore,
                   const std::string& entry)
{
    auto& directories = readDirectories();
    const auto known = directories.find(directory);
    if (known == directories.end()) {
        return;
    }
    struct stat now {};
    const std::string statPath = directory.empty() ? "." : directory;
    if (!unchanged(known->second, directoryBefore) || ::stat(statPath.c_str(), &now) != 0) {
        directories.erase(known);
        return;
    }
    if (!entry.empty()) {
        addEntry(known->second, entry);
    }
    takeStamp(known->second, now);
}

}  // namespace

CaseLookupMemo::CaseLookupMemo()
{
    ++memoScopes();
}

CaseLookupMemo::~CaseLookupMemo()
{
    if (--memoScopes() == 0) {
        readDirectories().clear();
    }
}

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

std::string resolveCase(const std::string& path, int* listingError)
{
    int unreadable = 0;
    std::string resolved;
    std::size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        std::string chosen = part;
        bool lost = false;
        if (!part.empty() && part != "." && part != "..") {
            struct stat status {};
            if (::lstat((resolved + part).c_str(), &status) != 0) {
                chosen = errno == ENOENT ? caseVariant(resolved, part, unreadable) : std::string{};
                lost = chosen.empty();
            }
        }
        if (lost) {
            if (listingError != nullptr) {
                *listingError = unreadable;
            }
            return resolved + path.substr(start);
        }
        resolved += chosen;
        if (end < path.size()) {
            resolved += '/';
        }
        start = end + 1;
    }
    if (listingError != nullptr) {
        *listingError = 0;
    }
    return resolved;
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

bool changeOwnEntry(const std::string& path, bool listed, const std::function<bool()>& change)
{
    const std::string directory = lookupDirectoryOf(path);
    struct stat before {};
    const bool known = readDirectories().count(directory) > 0 &&
                       ::stat(directory.empty() ? "." : directory.c_str(), &before) == 0;
    if (!change()) {
        return false;
    }
    if (known) {
        noteOwnChange(directory, before, listed ? path.substr(directory.size()) : std::string{});
    }
    return true;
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

OpenedFile openByName(const WholeName& wholeName, OpenMode mode, const OpenedFile* keepIntact)
{
    const Text& name = wholeName.text();
    if (name.empty() || name.find_first_of("*?") != Text::npos) {
        throw Failure(FailureKind::badName, name);
    }
    OpenedFile opened;
    int listingError = 0;
    opened.path = resolveCase(systemPath(name), &listingError);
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
