#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/qso_fields.hpp"
#include "common/scoring_group.hpp"
#include "reader/adif_names.hpp"

namespace meridox {

// One record as its fields came, each used field's first occurrence kept.
// A field's data stays where the reader found it, mostly in the source's
// read buffer, until keepBytes() copies it into the record: before the
// buffer moves on, and for data that lay anywhere else. So a record costs
// no allocation, and most of its fields no copy.
class AdifRecord {
public:
    static constexpr std::size_t keptBytes = 64;

    void clear() noexcept
    {
        present_ = 0;
        otherFields_ = false;
    }
    // One field of the record; data: its first bytes, dataCut when it had more.
    void take(std::string_view name, std::string_view data, bool dataCut) noexcept
    {
        take(adifTagName(name), data, dataCut);
    }
    // The same, the field's name known: nothing for a field that is not used.
    void take(std::optional<AdifTagName> tag, std::string_view data, bool dataCut) noexcept
    {
        if (tag) {
            take(*tag, data, dataCut);
        } else {
            takeOther();
        }
    }
    void take(AdifTagName tag, std::string_view data, bool dataCut) noexcept
    {
        if (has(tag)) {
            return;
        }
        Slot& slot = slots_[static_cast<std::size_t>(tag)];
        slot.data = data.substr(0, keptBytes);
        slot.cut = dataCut || data.size() > keptBytes;
        present_ |= bit(tag);
    }
    // A field that is not used.
    void takeOther() noexcept { otherFields_ = true; }
    // Copies the data of every field into the record, which then depends on
    // no other bytes.
    void keepBytes() noexcept
    {
        for (std::size_t tag = 0; tag < slots_.size(); ++tag) {
            Slot& slot = slots_[tag];
            if (has(static_cast<AdifTagName>(tag)) && !slot.data.empty() &&
                slot.data.data() != slot.bytes.data()) {
                std::memmove(slot.bytes.data(), slot.data.data(), slot.data.size());
                slot.data = {slot.bytes.data(), slot.data.size()};
            }
        }
    }
    // No field came, used or not.
    [[nodiscard]] bool empty() const noexcept { return present_ == 0 && !otherFields_; }
    [[nodiscard]] bool has(AdifTagName name) const noexcept { return (present_ & bit(name)) != 0; }
    // Empty when absent.
    [[nodiscard]] std::string_view value(AdifTagName name) const noexcept
    {
        return has(name) ? slots_[static_cast<std::size_t>(name)].data : std::string_view();
    }
    // Longer than what is kept.
    [[nodiscard]] bool cut(AdifTagName name) const noexcept
    {
        return has(name) && slots_[static_cast<std::size_t>(name)].cut;
    }
    // The fields that make a contact, from QSO_DATE to FREQ, one blank
    // apart, written at into, which is left at their end; the kinds of
    // their bytes (0 for printable ASCII without ";").
    unsigned writeShownFields(char*& into) const noexcept;

private:
    static constexpr unsigned bit(AdifTagName name) noexcept
    {
        return 1U << static_cast<unsigned>(name);
    }
    static constexpr unsigned shownFields = (2U << static_cast<unsigned>(AdifTagName::freq)) - 1;
    struct Slot {
        std::string_view data;
        std::array<char, keptBytes> bytes{};
        bool cut = false;
    };
    std::array<Slot, static_cast<std::size_t>(AdifTagName::count)> slots_{};
    unsigned present_ = 0;
    bool otherFields_ = false;
};

// The group that an ADIF BAND names (6m A, 4m B, 2m C, ... 4mm N), in any case.
[[nodiscard]] std::optional<ScoringGroup> groupOfAdifBand(std::string_view band) noexcept;

// What one record gives: the contact's fields by the contact rules, or the
// message of the first field that fails; its group from BAND and FREQ.
struct AdifContact {
    bool complete = false;
    QsoFields fields;
    std::string_view message;
    std::optional<ScoringGroup> group;
    // BAND names another group than FREQ, whose group counts.
    bool bandContradicted = false;
};

// The record's group: FREQ's where it names one, else BAND's.
struct AdifGroups {
    std::optional<ScoringGroup> group;
    bool bandContradicted = false;
};
[[nodiscard]] AdifGroups adifGroups(const AdifRecord& record) noexcept;

// A record as the screen shows it: the fields that make a contact, in a
// fixed order, one blank apart, as they came.
class AdifEcho {
public:
    void make(const AdifRecord& record) noexcept;
    [[nodiscard]] std::string_view text() const noexcept { return text_; }
    // Printable ASCII without ";": so are the contact's fields cut from them.
    [[nodiscard]] bool plain() const noexcept { return plain_; }

private:
    std::array<char, 12 * (AdifRecord::keptBytes + 1)> bytes_{};
    std::string_view text_;
    bool plain_ = false;
};

// The contact rules for the records of one log, in their order.
class AdifContactRules {
public:
    // groups: the record's, as adifGroups gives them; plainEcho: its echo is
    // plain, so that its written fields need no look at their bytes.
    [[nodiscard]] const AdifContact& cut(const AdifRecord& record, const AdifGroups& groups,
                                         bool plainEcho);

private:
    AdifContact contact_;
    // The last QSO_DATE found a calendar date: a log's contacts share few days.
    FieldText calendarDate_;
};

// The own station that a record names: STATION_CALLSIGN, else OPERATOR, and
// MY_GRIDSQUARE, each without blanks and in capitals; empty when absent.
struct AdifStation {
    Text call;
    Text locator;
};
[[nodiscard]] AdifStation adifStation(const AdifRecord& record);

}  // namespace meridox
