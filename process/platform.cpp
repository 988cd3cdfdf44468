#include "process/platform.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/failure.hpp"
#include "text/cp437.hpp"

namespace meridox {

Text currentDirectory()
{
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    if (error) {
        throw Failure(FailureKind::currentDirectory, {}, error.value());
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return nameToCp437(path);
}

bool openClosedStandardDescriptors() noexcept
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // The lowest free descriptor is this one.
            if (::open("/dev/null", O_RDWR) < 0) {
                return false;
            }
        }
    }
    return true;
}

bool writeWhole(int fd, std::string_view bytes) noexcept
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace meridox
