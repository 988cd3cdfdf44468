#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

#include "common/qso_fields.hpp"
#include "geo/distance_bearing.hpp"
#include "text/text.hpp"
#include "writer/qso_record.hpp"

namespace meridox {

// One line that an item gives, for the screen; a record goes to the target
// file first, as fileLine, its line end included.
struct OutcomeLine {
    enum class Kind { echo, message, record };
    Kind kind = Kind::message;
    std::string_view text;
    std::string_view fileLine;
    // The text is printable ASCII, so the screen need not look at its bytes.
    bool plain = false;
};

// What one item gives, in screen order, filled in place by the conversion
// step. The texts stay valid until the next item is taken, and an echo as
// long as the item's own text.
class ItemOutcome {
public:
    static constexpr std::size_t mostLines = 4;

    void add(OutcomeLine::Kind kind, std::string_view text, std::string_view fileLine = {},
             bool plain = false)
    {
        assert(count_ < mostLines);
        lines_[count_++] = {kind, text, fileLine, plain};
    }
    // Ready for the next item.
    void clear() noexcept
    {
        count_ = 0;
        headerFound = false;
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

// What one run knows while it converts: first the header is looked for, then
// every item is a possible contact.
//
// take reads the items of a column-table log. A reader of another log format
// that cuts its own lines hands its results to the same two steps that take
// ends in: takeStation once it has the own call and locator, then
// takeContact for every contact whose fields it has cut. Each step adds its
// lines to the outcome of the current item; the caller empties it before
// each item.
class Conversion {
public:
    // A column-table item. spannedLines: the item was quoted, held a line
    // end and found its closing quote; it then shows first that those lines
    // were read as one item.
    void take(std::string_view item, bool spannedLines, ItemOutcome& outcome);

    // The own station is known: the header phase ends, and the target gets
    // its header lines after the lines of this item.
    void takeStation(const Text& ownCall, const Text& ownLocator, ItemOutcome& outcome);

    // A whole contact, shown as echo: distance and bearing from the own and
    // the contact's locator, then the record, or the one line that says why
    // it is refused.
    void takeContact(const QsoFields& contact, std::string_view echo, ItemOutcome& outcome);

    [[nodiscard]] bool headerPhase() const noexcept { return headerPhase_; }
    [[nodiscard]] const Text& ownCall() const noexcept { return ownCall_; }
    [[nodiscard]] const Text& ownLocator() const noexcept { return ownLocator_; }

private:
    bool headerPhase_ = true;
    Text ownCall_;
    Text ownLocator_;
    DistanceState distance_;
    RecordLine record_;
    Text locatorMessage_;
};

}  // namespace meridox
