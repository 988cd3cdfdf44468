#include "convert/logged_calls.hpp"

#include <cstring>

#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::size_t firstSlots = 1024;  // a power of two

}  // namespace

bool LoggedCalls::insert(std::string_view call)
{
    Slot key;
    // FNV-1a over the key's bytes, built with it.
    std::uint64_t hash = 14695981039346656037ULL;
    std::size_t size = 0;
    for (const char c : call) {
        if (c == ' ') {
            continue;
        }
        if (size == keyBytes) {
            return insertLong(call);
        }
        const char capital = capitalOf(c);
        key.bytes[size++] = capital;
        hash = (hash ^ static_cast<unsigned char>(capital)) * 1099511628211ULL;
    }
    key.hash = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    key.size = static_cast<std::uint8_t>(size);
    key.used = true;

    if (slots_.empty()) {
        slots_.resize(firstSlots);
    } else if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (!slot.used) {
            slot = key;
            ++used_;
            return true;
        }
        if (slot.hash == key.hash && slot.size == key.size &&
            std::memcmp(slot.bytes, key.bytes, keyBytes) == 0) {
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
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) {
            continue;
        }
        std::size_t at = slot.hash & mask;
        while (slots_[at].used) {
            at = (at + 1) & mask;
        }
        slots_[at] = slot;
    }
}

}  // namespace meridox
