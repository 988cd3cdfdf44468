#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace meridox {

// One line that an item gives, for the screen; a record goes to the target
// file first, as fileLine, its line end included.
struct OutcomeLine {
    enum class Kind { echo, message, record };
    Kind kind = Kind::message;
    std::string_view text;
    std::string_view fileLine;
    // The text is printable ASCII, so the screen need not look at its bytes.
    bool asciiOnly = false;
};

// What one item gives, in screen order, filled in place by the conversion
// step. The texts stay valid until the next item is taken, and an echo as
// long as the item's own text.
class ItemOutcome {
public:
    static constexpr std::size_t mostLines = 6;

    void add(OutcomeLine::Kind kind, std::string_view text, std::string_view fileLine = {},
             bool asciiOnly = false)
    {
        assert(count_ < mostLines);
        lines_[count_++] = {kind, text, fileLine, asciiOnly};
    }
    // Ready for the next item.
    void clear() noexcept
    {
        count_ = 0;
        headerFound = false;
    }
    [[nodiscard]] const OutcomeLine* begin() const noexcept { return lines_.data(); }
    [[nodiscard]] const OutcomeLine* end() const noexcept { return lines_.data() + count_; }

    // The item was the header: the target gets its header lines now, before
    // its first record or else after its lines.
    bool headerFound = false;

private:
    std::array<OutcomeLine, mostLines> lines_{};
    std::size_t count_ = 0;
};

}  // namespace meridox
