#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/text.hpp"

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

// Index of the first byte of a compare result that is set (its bytes are 0
// or all ones), blockSize when none is.
template <typename Marks>
[[nodiscard]] inline std::size_t firstMarked(Marks marks)
{
    static_assert(sizeof marks == 2 * sizeof(std::uint64_t));
    std::uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof halves);
    if constexpr (std::endian::native == std::endian::little) {
        if (halves[0] != 0) {
            return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
        }
        return halves[1] != 0 ? sizeof(std::uint64_t) +
                                    static_cast<std::size_t>(std::countr_zero(halves[1])) / 8
                              : blockSize;
    } else {
        if (halves[0] != 0) {
            return static_cast<std::size_t>(std::countl_zero(halves[0])) / 8;
        }
        return halves[1] != 0 ? sizeof(std::uint64_t) +
                                    static_cast<std::size_t>(std::countl_zero(halves[1])) / 8
                              : blockSize;
    }
}

// Index of the last set byte of a compare result, blockSize when none is.
template <typename Marks>
[[nodiscard]] inline std::size_t lastMarked(Marks marks)
{
    static_assert(sizeof marks == 2 * sizeof(std::uint64_t));
    std::uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof halves);
    constexpr std::size_t lastBit = 63;
    if constexpr (std::endian::native == std::endian::little) {
        if (halves[1] != 0) {
            return sizeof(std::uint64_t) +
                   (lastBit - static_cast<std::size_t>(std::countl_zero(halves[1]))) / 8;
        }
        return halves[0] != 0
                   ? (lastBit - static_cast<std::size_t>(std::countl_zero(halves[0]))) / 8
                   : blockSize;
    } else {
        if (halves[1] != 0) {
            return sizeof(std::uint64_t) +
                   (lastBit - static_cast<std::size_t>(std::countr_zero(halves[1]))) / 8;
        }
        return halves[0] != 0
                   ? (lastBit - static_cast<std::size_t>(std::countr_zero(halves[0]))) / 8
                   : blockSize;
    }
}

template <typename Marks>
[[nodiscard]] inline bool anyMarked(Marks marks)
{
    static_assert(sizeof marks == 2 * sizeof(std::uint64_t));
    std::uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof halves);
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

// assign for a text that is used again and again: a short one no longer than
// before is overwritten in place, without a call.
void assignOtherLength(Text& text, const char* bytes, std::size_t count);
inline void assignBytes(Text& text, const char* bytes, std::size_t count)
{
    if (count > text.size() || count > shortCopy) {
        assignOtherLength(text, bytes, count);
        return;
    }
    copyShortBytes(text.data(), bytes, count);
    text.erase(count);
}

}  // namespace meridox
