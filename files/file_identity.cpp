#include "files/file_identity.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "files/file_names.hpp"

namespace meridox {

std::optional<FileIdentity> existingFile(const Text& name)
{
    const std::string path = resolveCase(systemPath(name));
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && ::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

int whyNoFileToRead(const Text& name)
{
    int listingError = 0;
    const std::string path = resolveCase(systemPath(name), &listingError);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return 0;
    }
    return errno == ENOENT && listingError != 0 ? listingError : errno;
}

bool isDirectory(const Text& name)
{
    struct stat status {};
    return ::stat(resolveCase(systemPath(name)).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace meridox
