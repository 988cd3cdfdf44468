#include "files/log_guard.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "text/text_operations.hpp"

namespace meridox {

bool leadsToLogName(const std::string& path)
{
    // As the system follows a chain of links, and no further.
    constexpr int mostLinks = 40;
    std::string name = path;
    int links = 0;
    for (; links < mostLinks; ++links) {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            break;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            break;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() == '/') {
            name = target;
        } else {
            name = parentOf(name);
            name += '/';
            name += target;
        }
    }
    return links > 0 && isSourceLogName(name);
}

bool isLogName(const std::string& path)
{
    return endsInAnyCase(path, ".log");
}

bool isEdiName(const std::string& path)
{
    return endsInAnyCase(path, ".edi");
}

bool isAdifName(const std::string& path)
{
    return endsInAnyCase(path, ".adi") || endsInAnyCase(path, ".adif");
}

bool isSourceLogName(const std::string& path)
{
    return isLogName(path) || isEdiName(path) || isAdifName(path);
}

std::string parentOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') {
        --end;
    }
    const std::size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool namesALog(const std::string& path)
{
    return isSourceLogName(path) || leadsToLogName(path);
}

}  // namespace meridox
