#pragma once

#include <optional>

#include "common/scoring_group.hpp"

namespace meridox::testing {

// The letter of a group, for tables of letters.
inline std::optional<char> letterOf(std::optional<ScoringGroup> group)
{
    return group ? std::optional<char>(group->letter()) : std::nullopt;
}

// The group of a letter that names one.
inline ScoringGroup groupOf(char letter)
{
    return ScoringGroup::ofLetter(letter).value();
}

}  // namespace meridox::testing
