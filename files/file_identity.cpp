#include "files/file_identity.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>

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

}  // namespace meridox
