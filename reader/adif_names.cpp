#include "reader/adif_names.hpp"

namespace meridox {

AdifName adifName(std::string_view name) noexcept
{
    // A name of no bytes is none, as the trie tells it.
    AdifNames::State state = AdifNames::start;
    for (const char c : name) {
        state = AdifNames::step(state, c);
        if (AdifNames::ended(state)) {
            return {};
        }
    }
    // Any byte that is no name byte ends it.
    return AdifNames::named(AdifNames::step(state, '>'));
}

std::optional<AdifTagName> adifTagName(std::string_view name) noexcept
{
    const AdifName named = adifName(name);
    if (named.kind != AdifName::Kind::field) {
        return std::nullopt;
    }
    return named.field;
}

}  // namespace meridox
