#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

class Console;

// Shows the files and subdirectories that match a wildcard pattern, then the
// free space of that file system. False, after the leading line end only,
// when nothing matches; throws Failure (listing) when the directory cannot
// be read. The entries of that directory that match any of the further name
// patterns are shown as well.
[[nodiscard]] bool listFiles(Console& console, const Text& pattern,
                             const std::vector<Text>& alsoMatching);

}  // namespace meridox
