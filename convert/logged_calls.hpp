#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace meridox {

// The calls a log has had, each in capitals and without blanks, so that
// "qq1abc" and "QQ1 ABC" are one call and "QQ1ABC/P" another. A flat table
// of short keys: a log brings a new call with nearly every contact.
class LoggedCalls {
public:
    // True when the call was not had before; from now on it is.
    bool insert(std::string_view call);
    [[nodiscard]] std::size_t size() const noexcept { return used_ + long_.size(); }

private:
    static constexpr std::size_t keyBytes = 16;
    // The key's bytes padded with zeros, so that whole keys compare.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint8_t size = 0;
        bool used = false;
        char bytes[keyBytes] = {};
    };
    bool insertLong(std::string_view call);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    // Keys longer than a slot holds: no call a reader gives.
    std::unordered_set<std::string> long_;
};

}  // namespace meridox
