#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "text/text_operations.hpp"

namespace meridox {

// The calls a log has had, each in capitals and without blanks, so that
// "qq1abc" and "QQ1 ABC" are one call and "QQ1ABC/P" another. A log brings
// a new call with nearly every contact: each key is two words, its bytes
// with its size, kept in the order had, and the table holds only their
// places. What every contact does is here, to be compiled where it is asked.
class LoggedCalls {
public:
    // True when the call was not had before; from now on it is.
    bool insert(std::string_view call)
    {
        if (call.size() > keyBytes || slots_.empty() || (keys_.size() + 1) * 2 > slots_.size()) {
            return insertSlowly(call);
        }
        return insertKey(keyOf(call));
    }
    [[nodiscard]] std::size_t size() const noexcept { return keys_.size() + long_.size(); }

private:
    // The bytes padded with zeros and the size in the last byte, so that
    // whole keys compare.
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static constexpr std::size_t keyBytes = sizeof(Key) - 1;
    static constexpr std::array<char, 256> capitals = [] {
        std::array<char, 256> table{};
        for (std::size_t c = 0; c < table.size(); ++c) {
            table[c] = capitalOf(static_cast<char>(c));
        }
        return table;
    }();

    // A call of no more non-blank bytes than a key holds.
    [[nodiscard]] static Key keyOf(std::string_view call) noexcept
    {
        char bytes[sizeof(Key)] = {};
        std::size_t size = 0;
        for (const char c : call) {
            if (c != ' ') {
                bytes[size++] = capitals[static_cast<unsigned char>(c)];
            }
        }
        bytes[keyBytes] = static_cast<char>(size);
        Key key;
        std::memcpy(&key.low, bytes, sizeof key.low);
        std::memcpy(&key.high, bytes + sizeof key.low, sizeof key.high);
        return key;
    }
    // A key into a table with room for it.
    bool insertKey(const Key& key)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(key);; at = (at + 1) & mask) {
            const std::uint32_t place = slots_[at];
            if (place == 0) {
                keys_.push_back(key);
                slots_[at] = static_cast<std::uint32_t>(keys_.size());
                return true;
            }
            if (keys_[place - 1] == key) {
                return false;
            }
        }
    }
    [[nodiscard]] std::size_t slotOf(const Key& key) const noexcept
    {
        // Multiplied by the golden ratio's word, the top bits mix every byte.
        constexpr std::uint64_t golden = 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(((key.low ^ (key.high * golden)) * golden) >> shift_);
    }
    // A long call, or a table to be made or grown first.
    bool insertSlowly(std::string_view call);
    void grow();

    std::vector<Key> keys_;
    // Each slot the place of its key plus 1; 0 for a free one.
    std::vector<std::uint32_t> slots_;
    unsigned shift_ = 0;
    // Keys longer than a key holds: no call a reader gives.
    std::unordered_set<std::string> long_;
};

}  // namespace meridox
