#include "convert/logged_calls.hpp"

#include <array>
#include <cstring>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr unsigned firstSlotBits = 10;

constexpr std::array<char, 256> capitals = [] {
    std::array<char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = capitalOf(static_cast<char>(c));
    }
    return table;
}();

}  // namespace

bool LoggedCalls::insert(std::string_view call)
{
    if (call.size() > keyBytes && removeBlanks(std::string(call)).size() > keyBytes) {
        return insertLong(call);
    }
    char bytes[sizeof(Key)] = {};
    std::size_t size = 0;
    for (const char c : call) {
        bytes[size] = capitals[static_cast<unsigned char>(c)];
        size += c != ' ';
    }
    bytes[keyBytes] = static_cast<char>(size);
    Key key;
    std::memcpy(&key.low, bytes, sizeof key.low);
    std::memcpy(&key.high, bytes + sizeof key.low, sizeof key.high);

    if (slots_.empty()) {
        slots_.resize(std::size_t{1} << firstSlotBits);
        shift_ = 64 - firstSlotBits;
    } else if ((keys_.size() + 1) * 2 > slots_.size()) {
        grow();
    }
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

bool LoggedCalls::insertLong(std::string_view call)
{
    return long_.insert(upperCase(removeBlanks(std::string(call)))).second;
}

void LoggedCalls::grow()
{
    slots_.assign(slots_.size() * 2, 0);
    --shift_;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = 0; place < keys_.size(); ++place) {
        std::size_t at = slotOf(keys_[place]);
        while (slots_[at] != 0) {
            at = (at + 1) & mask;
        }
        slots_[at] = static_cast<std::uint32_t>(place + 1);
    }
}

}  // namespace meridox
