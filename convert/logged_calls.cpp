#include "convert/logged_calls.hpp"

namespace meridox {

namespace {

constexpr unsigned firstSlotBits = 10;

}  // namespace

bool LoggedCalls::insertSlowly(std::string_view call)
{
    if (call.size() > keyBytes && removeBlanks(std::string(call)).size() > keyBytes) {
        return long_.insert(upperCase(removeBlanks(std::string(call)))).second;
    }
    if (slots_.empty()) {
        slots_.resize(std::size_t{1} << firstSlotBits);
        shift_ = 64 - firstSlotBits;
    } else if ((keys_.size() + 1) * 2 > slots_.size()) {
        grow();
    }
    return insertKey(keyOf(call));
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
