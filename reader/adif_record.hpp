#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/qso_fields.hpp"
#include "common/scoring_group.hpp"

namespace meridox {

// The fields of an ADI record that MERIDOX uses; every other one is passed over.
enum class AdifTagName : std::size_t {
    call,
    qsoDate,
    timeOn,
    rstSent,
    stx,
    stxString,
    rstRcvd,
    srx,
    srxString,
    gridsquare,
    band,
    freq,
    stationCallsign,
    operatorCall,
    myGridsquare,
    count,
};

// The used field that a tag names, in any case (a name of letters, digits and "_").
[[nodiscard]] std::optional<AdifTagName> adifTagName(std::string_view name) noexcept;

// One record as its fields came, each used field's first occurrence kept in
// place, so that a record costs no allocation.
class AdifRecord {
public:
    static constexpr std::size_t keptBytes = 64;

    void clear() noexcept
    {
        present_ = 0;
        fields_ = 0;
    }
    // One field of the record; data: its first bytes, dataCut when it had more.
    void take(std::string_view name, std::string_view data, bool dataCut) noexcept
    {
        take(adifTagName(name), data, dataCut);
    }
    // The same, the field's name known: nothing for a field that is not used.
    void take(std::optional<AdifTagName> tag, std::string_view data, bool dataCut) noexcept
    {
        ++fields_;
        if (!tag || has(*tag)) {
            return;
        }
        Slot& slot = slots_[static_cast<std::size_t>(*tag)];
        slot.size = data.size() < keptBytes ? data.size() : keptBytes;
        if (slot.size > 0) {
            std::memcpy(slot.bytes.data(), data.data(), slot.size);
        }
        slot.cut = dataCut || data.size() > keptBytes;
        present_ |= bit(*tag);
    }
    // How many fields came, used or not.
    [[nodiscard]] std::size_t fieldCount() const noexcept { return fields_; }
    [[nodiscard]] bool has(AdifTagName name) const noexcept { return (present_ & bit(name)) != 0; }
    // Empty when absent.
    [[nodiscard]] std::string_view value(AdifTagName name) const noexcept
    {
        const Slot& slot = slots_[static_cast<std::size_t>(name)];
        return has(name) ? std::string_view(slot.bytes.data(), slot.size) : std::string_view();
    }
    // Longer than what is kept.
    [[nodiscard]] bool cut(AdifTagName name) const noexcept
    {
        return has(name) && slots_[static_cast<std::size_t>(name)].cut;
    }

private:
    static constexpr unsigned bit(AdifTagName name) noexcept
    {
        return 1U << static_cast<unsigned>(name);
    }
    struct Slot {
        std::array<char, keptBytes> bytes{};
        std::size_t size = 0;
        bool cut = false;
    };
    std::array<Slot, static_cast<std::size_t>(AdifTagName::count)> slots_{};
    unsigned present_ = 0;
    std::size_t fields_ = 0;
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

// groups: the record's, as adifGroups gives them.
[[nodiscard]] AdifContact cutAdifContact(const AdifRecord& record, const AdifGroups& groups);

// The own station that a record names: STATION_CALLSIGN, else OPERATOR, and
// MY_GRIDSQUARE, each without blanks and in capitals; empty when absent.
struct AdifStation {
    Text call;
    Text locator;
};
[[nodiscard]] AdifStation adifStation(const AdifRecord& record);

}  // namespace meridox
