#include "text/utf16_detection.hpp"

#include <algorithm>
#include <cstddef>

namespace meridox {

namespace {

// Enough characters to tell, few enough that a pipe's first block holds them.
constexpr std::size_t examinedPairs = 256;

bool startsWithByteOrderMark(std::string_view fileStart) noexcept
{
    return fileStart.starts_with("\xff\xfe") || fileStart.starts_with("\xfe\xff");
}

}  // namespace

Utf16Kind detectUtf16(std::string_view fileStart) noexcept
{
    if (startsWithByteOrderMark(fileStart)) {
        return fileStart[0] == '\xff' ? Utf16Kind::littleEndian : Utf16Kind::bigEndian;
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

std::string_view iconvNameOfUtf16(std::string_view fileStart) noexcept
{
    switch (detectUtf16(fileStart)) {
        case Utf16Kind::none: return {};
        case Utf16Kind::littleEndian:
            return startsWithByteOrderMark(fileStart) ? "UTF-16" : "UTF-16LE";
        case Utf16Kind::bigEndian:
            return startsWithByteOrderMark(fileStart) ? "UTF-16" : "UTF-16BE";
    }
    return {};
}

}  // namespace meridox
