#pragma once

#include <dirent.h>

namespace meridox {

// An open directory, closed with its owner whatever leaves the scope.
class DirectoryStream {
public:
    explicit DirectoryStream(const char* path) noexcept : stream_(::opendir(path)) {}
    ~DirectoryStream()
    {
        if (stream_ != nullptr) {
            ::closedir(stream_);
        }
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    // False when opendir failed, with its errno.
    [[nodiscard]] bool isOpen() const noexcept { return stream_ != nullptr; }
    // The next entry, or nullptr after the last.
    [[nodiscard]] const dirent* next() noexcept { return ::readdir(stream_); }
    [[nodiscard]] int descriptor() const noexcept { return ::dirfd(stream_); }

private:
    DIR* stream_;
};

}  // namespace meridox
