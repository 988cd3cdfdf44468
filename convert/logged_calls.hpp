#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace meridox {

// The calls a log has had, each in capitals and without blanks, so that
// "qq1abc" and "QQ1 ABC" are one call and "QQ1ABC/P" another. A log brings
// a new call with nearly every contact: each key is two words, its bytes
// with its size, kept in the order had, and the table holds only their
// places.
class LoggedCalls {
public:
    // True when the call was not had before; from now on it is.
    bool insert(std::string_view call);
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
    bool insertLong(std::string_view call);
    void grow();
    [[nodiscard]] std::size_t slotOf(const Key& key) const noexcept
    {
        // Multiplied by the golden ratio's word, the top bits mix every byte.
        constexpr std::uint64_t golden = 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(((key.low ^ (key.high * golden)) * golden) >> shift_);
    }

    std::vector<Key> keys_;
    // Each slot the place of its key plus 1; 0 for a free one.
    std::vector<std::uint32_t> slots_;
    unsigned shift_ = 0;
    // Keys longer than a key holds: no call a reader gives.
    std::unordered_set<std::string> long_;
};

}  // namespace meridox
