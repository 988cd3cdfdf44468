#include "files/file_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "common/failure.hpp"
#include "text/cp437.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// An entry whose name has no exact code page 437 form would compare equal to
// names it is not, so it never matches.
bool differsOnlyInCase(const std::string& entry, const std::string& typed)
{
    const Text entryText = utf8ToCp437(entry);
    if (cp437ToUtf8(entryText) != entry) {
        return false;
    }
    return upperCase(entryText) == upperCase(utf8ToCp437(typed));
}

// The first entry in byte order that differs from part only in case, or empty.
std::string caseVariant(const std::string& directory, const std::string& part)
{
    DIR* const stream = ::opendir(directory.empty() ? "." : directory.c_str());
    if (stream == nullptr) {
        return {};
    }
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && differsOnlyInCase(entryName, part)) {
            matches.push_back(entryName);
        }
    }
    ::closedir(stream);
    if (matches.empty()) {
        return {};
    }
    return *std::min_element(matches.begin(), matches.end());
}

// A name that ends in .log, in any case, is a source log.
bool isLogName(const std::string& path)
{
    constexpr std::string_view extension = ".log";
    if (path.size() < extension.size()) {
        return false;
    }
    return upperCase(Text(path.substr(path.size() - extension.size()))) == ".LOG";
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
    const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127;
    });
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

std::string resolveCase(const std::string& path)
{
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
                chosen = errno == ENOENT ? caseVariant(resolved, part) : std::string{};
                lost = chosen.empty();
            }
        }
        if (lost) {
            return resolved + path.substr(start);
        }
        resolved += chosen;
        if (end < path.size()) {
            resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

int openByName(const Text& name, OpenMode mode, int keepIntact)
{
    if (name.empty() || name.find_first_of("*?") != Text::npos || !isWholeName(name)) {
        throw Failure(FailureKind::badName, name);
    }
    const std::string path = resolveCase(systemPath(name));
    if (path.empty()) {
        throw Failure(FailureKind::badName, name);
    }
    // Non-blocking only for the open itself: a FIFO without a partner must
    // not hang the program.
    // Never emptied here: only once the source has shown its header.
    constexpr int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool existed = true;
    int fd = ::open(path.c_str(), (mode == OpenMode::reading ? O_RDONLY : O_WRONLY) | common);
    if (fd < 0 && errno == ENOENT && mode == OpenMode::writing) {
        existed = false;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | common, 0666);
    }
    if (fd < 0) {
        throw Failure(FailureKind::opening, name, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw Failure(FailureKind::opening, name, error);
    }
    struct stat kept {};
    if (keepIntact >= 0 && ::fstat(keepIntact, &kept) == 0 && kept.st_dev == status.st_dev &&
        kept.st_ino == status.st_ino) {
        ::close(fd);
        throw Failure(FailureKind::keptIntact, name);
    }
    if (mode == OpenMode::writing && existed && isLogName(path)) {
        ::close(fd);
        throw Failure(FailureKind::keptIntact, name);
    }
    // One run per target: a second one must not write into the first one's lines.
    if (mode == OpenMode::writing && S_ISREG(status.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        throw Failure(FailureKind::locked, name, EWOULDBLOCK);
    }
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags >= 0) {
        (void)::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    }
    return fd;
}

}  // namespace meridox
