#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

#include "geo/distance_bearing.hpp"
#include "text/text.hpp"
#include "writer/qso_record.hpp"

namespace meridox {

// One line that an item gives, for the screen; a record goes to the target
// file first.
struct OutcomeLine {
    enum class Kind { echo, message, record };
    Kind kind = Kind::message;
    std::string_view text;
};

// What one item gives, in screen order. The texts stay valid until the next
// item is taken, and an echo as long as the item's own text.
class ItemOutcome {
public:
    static constexpr std::size_t mostLines = 4;

    void add(OutcomeLine::Kind kind, std::string_view text)
    {
        assert(count_ < mostLines);
        lines_[count_++] = {kind, text};
    }
    [[nodiscard]] const OutcomeLine* begin() const noexcept { return lines_.data(); }
    [[nodiscard]] const OutcomeLine* end() const noexcept { return lines_.data() + count_; }

    // The item was the header: the target gets its header lines now, after
    // the lines of the item.
    bool headerFound = false;

private:
    std::array<OutcomeLine, mostLines> lines_{};
    std::size_t count_ = 0;
};

// What a quoted item that held a line end gives before its own lines: that
// lines up to the closing quote, or the rest of the file when none came, were
// read as one item.
[[nodiscard]] ItemOutcome spannedLinesOutcome(bool unclosed);

// What one run knows while it converts, item by item: first the header is
// looked for, then every item is a possible contact line.
class Conversion {
public:
    // spannedLines: the item was quoted and held a line end; unclosed: its
    // closing quote never came, so it is the rest of the file.
    [[nodiscard]] ItemOutcome take(std::string_view item, bool spannedLines, bool unclosed = false);

    // The own station is known from another reader: the header phase ends,
    // and the target gets its header lines after the lines of this item.
    void takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome);

    // A contact whose fields another reader has cut up to its locator, shown
    // as echo: distance and bearing from the own and the contact's locator,
    // then the record, or the one line that says why it is refused.
    void takeContact(QsoFields& contact, std::string_view echo, ItemOutcome& outcome);

    [[nodiscard]] bool headerPhase() const noexcept { return headerPhase_; }
    [[nodiscard]] const Text& ownCall() const noexcept { return ownCall_; }
    [[nodiscard]] const Text& ownLocator() const noexcept { return ownLocator_; }

private:
    void takeLine(std::string_view item, ItemOutcome& outcome);

    bool headerPhase_ = true;
    Text ownCall_;
    Text ownLocator_;
    DistanceState distance_;
    RecordLine record_;
    Text locatorMessage_;
};

}  // namespace meridox
