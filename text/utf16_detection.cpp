#include "text/utf16_detection.hpp"

#include <algorithm>
#include <cstddef>

namespace meridox {

namespace {

constexpr std::size_t examinedPairs = examinedUtf16Bytes / 2;

bool startsWithByteOrderMark(std::string_view fileStart) noexcept
{
    return fileStart.starts_with("\xff\xfe") || fileStart.starts_with("\xfe\xff");
}

bool isLineEnd(char code) noexcept
{
    return code == '\n' || code == '\r';
}

// What the pairs of the start show read in one byte order: the characters
// with a NUL as their high byte (every ASCII and Latin-1 one) and the line
// ends among them.
struct OrderTally {
    std::size_t narrow = 0;
    std::size_t lineEnds = 0;
};

void tallyPair(OrderTally& tally, char low, char high) noexcept
{
    if (high == '\0' && low != '\0') {
        ++tally.narrow;
        tally.lineEnds += isLineEnd(low) ? 1 : 0;
    }
}

Utf16Kind detectByPairs(std::string_view fileStart) noexcept
{
    const std::size_t pairs = std::min(fileStart.size() / 2, examinedPairs);
    OrderTally little;
    OrderTally big;
    for (std::size_t k = 0; k < pairs; ++k) {
        const char first = fileStart[2 * k];
        const char second = fileStart[2 * k + 1];
        // A NUL character is no text in any encoding.
        if (first == '\0' && second == '\0') {
            return Utf16Kind::none;
        }
        tallyPair(little, first, second);
        tallyPair(big, second, first);
    }
    // Text in a single-byte code page holds no NUL; a stray one or two do
    // not make it UTF-16. A character whose low byte is NUL (such as U+2500)
    // puts its NUL on the other side, and one outside Latin-1 (such as the
    // euro sign) may have none.
    const std::size_t nuls = little.narrow + big.narrow;
    if (nuls * 8 <= pairs) {
        return Utf16Kind::none;
    }
    // The line ends tell the byte order best: box drawing characters read in
    // the other order look like ASCII, line ends do not.
    if (little.lineEnds != big.lineEnds) {
        return little.lineEnds > big.lineEnds ? Utf16Kind::littleEndian : Utf16Kind::bigEndian;
    }
    if (little.narrow != big.narrow) {
        return little.narrow > big.narrow ? Utf16Kind::littleEndian : Utf16Kind::bigEndian;
    }
    return Utf16Kind::none;
}

// Behind bytes of a single-byte code page (a line written before the
// UTF-16 text), the pairs may be cut one byte off: the first NUL then tells
// the order, right behind its character (LE) or right after the line end
// that closes those bytes (BE).
Utf16Kind orderBehindSingleBytes(std::string_view fileStart) noexcept
{
    const std::size_t firstNul = fileStart.find('\0');
    if (firstNul == std::string_view::npos || firstNul < 2 ||
        fileStart.substr(0, firstNul).find_first_of("\r\n") == std::string_view::npos) {
        return Utf16Kind::none;
    }
    return isLineEnd(fileStart[firstNul - 1]) ? Utf16Kind::bigEndian : Utf16Kind::littleEndian;
}

}  // namespace

Utf16Kind detectUtf16(std::string_view fileStart) noexcept
{
    if (startsWithByteOrderMark(fileStart)) {
        return fileStart[0] == '\xff' ? Utf16Kind::littleEndian : Utf16Kind::bigEndian;
    }
    const Utf16Kind detected = detectByPairs(fileStart);
    if (detected == Utf16Kind::none) {
        return detected;
    }
    const Utf16Kind behind = orderBehindSingleBytes(fileStart);
    return behind == Utf16Kind::none ? detected : behind;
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
