#pragma once

#include "text/text.hpp"

namespace meridox {

class TargetFile;

struct TargetHeaderLines {
    Text first;
    Text second;
};

[[nodiscard]] TargetHeaderLines targetHeaderLines(const Text& scoringGroupLetter,
                                                  const Text& ownCall, const Text& ownLocator);

// Writes the two header lines of the target file.
void writeTargetHeader(TargetFile& target, const Text& scoringGroupLetter, const Text& ownCall,
                       const Text& ownLocator);

}  // namespace meridox
