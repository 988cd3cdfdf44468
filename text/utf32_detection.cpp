#include "text/utf32_detection.hpp"

#include <algorithm>
#include <cstddef>

#include "text/utf16_detection.hpp"

namespace meridox {

namespace {

constexpr std::size_t examinedQuads = examinedUtf16Bytes / 4;

}  // namespace

std::string_view iconvNameOfUtf32(std::string_view fileStart) noexcept
{
    using namespace std::string_view_literals;
    if (fileStart.starts_with("\xff\xfe\0\0"sv) || fileStart.starts_with("\0\0\xfe\xff"sv)) {
        return "UTF-32";
    }
    const std::size_t quads = std::min(fileStart.size() / 4, examinedQuads);
    std::size_t little = 0;
    std::size_t big = 0;
    for (std::size_t k = 0; k < quads; ++k) {
        const std::string_view quad = fileStart.substr(4 * k, 4);
        // Every character of UTF-32 has a NUL as its highest byte.
        if (quad[1] == '\0' && quad[2] == '\0' && quad[3] == '\0' && quad[0] != '\0') {
            ++little;
        } else if (quad[0] == '\0' && quad[1] == '\0' && quad[2] == '\0' && quad[3] != '\0') {
            ++big;
        } else if (quad[0] != '\0' && quad[3] != '\0') {
            return {};
        }
    }
    // Text in a single-byte code page holds no NUL; most characters of a log
    // are ASCII.
    if ((little + big) * 2 <= quads) {
        return {};
    }
    return little > big ? "UTF-32LE" : "UTF-32BE";
}

}  // namespace meridox
