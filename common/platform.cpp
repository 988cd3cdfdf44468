#include "common/platform.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/cp437.hpp"
#include "common/failure.hpp"

namespace meridox {

Text currentDirectory()
{
    std::string path(256, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            throw Failure(errno == ENOENT ? failure::pathNotFound : failure::deviceFailure);
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return nameToCp437(path);
}

}  // namespace meridox
