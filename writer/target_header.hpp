#pragma once

#include "common/scoring_group.hpp"
#include "text/text.hpp"

namespace meridox {

// The two header lines of the target file, each with its line end.
struct TargetHeaderLines {
    Text first;
    Text second;
};

[[nodiscard]] TargetHeaderLines targetHeaderLines(ScoringGroup group, const Text& ownCall,
                                                  const Text& ownLocator);

}  // namespace meridox
