#include "text/utf16_detection.hpp"

#include <algorithm>
#include <cstddef>

namespace meridox {

namespace {

// Enough characters to tell, few enough that a pipe's first block holds them.
constexpr std::size_t examinedPairs = 256;

}  // namespace

Utf16Kind detectUtf16(std::string_view fileStart) noexcept
{
    if (fileStart.starts_with("\xff\xfe")) {
        return Utf16Kind::littleEndian;
    }
    if (fileStart.starts_with("\xfe\xff")) {
        return Utf16Kind::bigEndian;
    }
    const std::size_t pairs = std::min(fileStart.size() / 2, examinedPairs);
    std::size_t nulsFirst = 0;
    std::size_t nulsSecond = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        nulsFirst += fileStart[2 * k] == '\0' ? 1 : 0;
        nulsSecond += fileStart[2 * k + 1] == '\0' ? 1 : 0;
    }
    // Most characters of a log are ASCII; a few others may have a high byte.
    const auto mostly = [pairs](std::size_t nuls) { return nuls > 0 && 2 * nuls >= pairs; };
    if (nulsFirst == 0 && mostly(nulsSecond)) {
        return Utf16Kind::littleEndian;
    }
    if (nulsSecond == 0 && mostly(nulsFirst)) {
        return Utf16Kind::bigEndian;
    }
    return Utf16Kind::none;
}

}  // namespace meridox
