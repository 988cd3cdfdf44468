#pragma once

#include "text/text.hpp"

namespace meridox {

// The two header lines of the target file, each with its line end.
struct TargetHeaderLines {
    Text first;
    Text second;
};

[[nodiscard]] TargetHeaderLines targetHeaderLines(const Text& scoringGroupLetter,
                                                  const Text& ownCall, const Text& ownLocator);

}  // namespace meridox
