#include "files/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "files/case_lookup.hpp"
#include "files/file_names.hpp"

namespace meridox {

namespace {

std::string resolved(const Text& name, CaseLookup* names, int* listingError = nullptr)
{
    CaseLookup once;
    return (names != nullptr ? *names : once).resolve(systemPath(name), listingError);
}

}  // namespace

std::optional<FileIdentity> existingFile(const Text& name, CaseLookup* names)
{
    const std::string path = resolved(name, names);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && ::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

int whyNoFileToRead(const Text& name)
{
    int listingError = 0;
    const std::string path = resolved(name, nullptr, &listingError);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return 0;
    }
    return errno == ENOENT && listingError != 0 ? listingError : errno;
}

bool isDirectory(const Text& name, CaseLookup* names)
{
    struct stat status {};
    return ::stat(resolved(name, names).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Text firstLineOfFile(const Text& name, CaseLookup* names)
{
    // Non-blocking: a FIFO in its place must not hang the batch.
    const int fd = ::open(resolved(name, names).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct stat status {};
    char start[80];
    ssize_t count = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        count = ::read(fd, start, sizeof start);
    }
    ::close(fd);
    if (count <= 0) {
        return {};
    }
    const std::string_view line(start, static_cast<std::size_t>(count));
    return Text(line.substr(0, line.find_first_of("\r\n")));
}

}  // namespace meridox
