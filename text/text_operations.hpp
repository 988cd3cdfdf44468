#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// Text operations with the program's edge rules: positions count from 1,
// windows past the end are cut short, and illegal arguments raise failure 5.

[[nodiscard]] int textLength(const Text& text);
[[nodiscard]] Text leftPart(const Text& text, int count);
[[nodiscard]] Text rightPart(const Text& text, int count);
[[nodiscard]] Text midPart(const Text& text, int start, int count);
[[nodiscard]] int charCode(const Text& text);
[[nodiscard]] Text charText(int code);
[[nodiscard]] Text upperCase(const Text& text);
[[nodiscard]] Text joinTexts(const Text& first, const Text& second);
[[nodiscard]] bool sameText(const Text& first, const Text& second);
[[nodiscard]] Text removeBlanks(const Text& text);
[[nodiscard]] Text stripLeadingBlanks(const Text& text);
[[nodiscard]] Text textBefore(const Text& text, const Text& separator);
[[nodiscard]] int toIndex(float number);

// Code page 437 byte of a text position, as an unsigned code 0 to 255.
[[nodiscard]] inline int codeAt(const Text& text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

// Scans eight bytes at a time: a word is the bytes from bytes on, in memory order.
[[nodiscard]] inline std::uint64_t loadWord(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline constexpr std::uint64_t everyByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t highBitOfEveryByte = 0x8080808080808080ULL;

// The high bit of every byte of word that equals code, and no other bit: the
// low seven bits are added apart from the high one, so no carry crosses a byte.
[[nodiscard]] constexpr std::uint64_t bytesEqual(std::uint64_t word, unsigned char code)
{
    constexpr std::uint64_t lowBits = ~highBitOfEveryByte;
    const std::uint64_t difference = word ^ (everyByte * code);
    return ~(((difference & lowBits) + lowBits) | difference | lowBits);
}

// The high bit of every byte of word below code (at most 128), and no other bit.
[[nodiscard]] constexpr std::uint64_t bytesBelow(std::uint64_t word, unsigned char code)
{
    constexpr std::uint64_t lowBits = ~highBitOfEveryByte;
    return ~(((word & lowBits) + everyByte * (0x80U - code)) | word) & highBitOfEveryByte;
}

// Sixteen bytes at a time: the compilers' vector extension, which GCC and
// Clang lower to the machine's byte compares (or to plain code without them).
using ByteBlock = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t blockSize = sizeof(ByteBlock);

[[nodiscard]] inline ByteBlock loadBlock(const char* bytes)
{
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// The bytes of a compare result (each 0 or all ones) in two words.
template <typename Marks>
void markWords(Marks marks, std::uint64_t (&halves)[2])
{
    static_assert(sizeof marks == sizeof halves);
    std::memcpy(halves, &marks, sizeof halves);
}

// How many bytes of a word come before its first set byte, in memory order
// (8 when none is), and after its last one.
[[nodiscard]] inline std::size_t bytesBeforeFirst(std::uint64_t word)
{
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(word)
                                                                : std::countl_zero(word);
    return static_cast<std::size_t>(bits) / 8;
}
[[nodiscard]] inline std::size_t bytesAfterLast(std::uint64_t word)
{
    const int bits = std::endian::native == std::endian::little ? std::countl_zero(word)
                                                                : std::countr_zero(word);
    return static_cast<std::size_t>(bits) / 8;
}

// Index of the first set byte of a compare result, blockSize when none is.
template <typename Marks>
[[nodiscard]] inline std::size_t firstMarked(Marks marks)
{
    std::uint64_t halves[2];
    markWords(marks, halves);
    constexpr std::size_t word = sizeof(std::uint64_t);
    if (halves[0] != 0) {
        return bytesBeforeFirst(halves[0]);
    }
    return halves[1] != 0 ? word + bytesBeforeFirst(halves[1]) : blockSize;
}

// Index of the last set byte of a compare result, blockSize when none is.
template <typename Marks>
[[nodiscard]] inline std::size_t lastMarked(Marks marks)
{
    std::uint64_t halves[2];
    markWords(marks, halves);
    constexpr std::size_t word = sizeof(std::uint64_t);
    if (halves[1] != 0) {
        return 2 * word - 1 - bytesAfterLast(halves[1]);
    }
    return halves[0] != 0 ? word - 1 - bytesAfterLast(halves[0]) : blockSize;
}

template <typename Marks>
[[nodiscard]] inline bool anyMarked(Marks marks)
{
    std::uint64_t halves[2];
    markWords(marks, halves);
    return (halves[0] | halves[1]) != 0;
}

// The most bytes that copyShortBytes moves.
inline constexpr std::size_t shortCopy = 2 * sizeof(std::uint64_t);

// memcpy without the call for the few bytes of a field, count at most
// shortCopy: two overlapping moves cover any count from 4 to 16.
inline void copyShortBytes(char* out, const char* source, std::size_t count)
{
    if (count >= sizeof(std::uint64_t)) {
        const std::uint64_t head = loadWord(source);
        const std::uint64_t tail = loadWord(source + count - sizeof tail);
        std::memcpy(out, &head, sizeof head);
        std::memcpy(out + count - sizeof tail, &tail, sizeof tail);
    } else if (count >= sizeof(std::uint32_t)) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, source, sizeof head);
        std::memcpy(&tail, source + count - sizeof tail, sizeof tail);
        std::memcpy(out, &head, sizeof head);
        std::memcpy(out + count - sizeof tail, &tail, sizeof tail);
    } else if (count > 0) {
        out[0] = source[0];
        out[count / 2] = source[count / 2];
        out[count - 1] = source[count - 1];
    }
}

// Equal texts, compared without a call when they are short.
[[nodiscard]] inline bool sameBytes(std::string_view first, std::string_view second)
{
    const std::size_t count = first.size();
    if (count != second.size()) {
        return false;
    }
    if (count > shortCopy) {
        return first == second;
    }
    // Two overlapping looks cover any count, as in copyShortBytes.
    const char* const x = first.data();
    const char* const y = second.data();
    if (count >= sizeof(std::uint64_t)) {
        constexpr std::size_t word = sizeof(std::uint64_t);
        return loadWord(x) == loadWord(y) &&
               loadWord(x + count - word) == loadWord(y + count - word);
    }
    if (count >= sizeof(std::uint32_t)) {
        constexpr std::size_t half = sizeof(std::uint32_t);
        return std::memcmp(x, y, half) == 0 &&
               std::memcmp(x + count - half, y + count - half, half) == 0;
    }
    return count == 0 ||
           (x[0] == y[0] && x[count / 2] == y[count / 2] && x[count - 1] == y[count - 1]);
}

}  // namespace meridox
