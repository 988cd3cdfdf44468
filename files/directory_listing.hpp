#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

struct DirectoryListing {
    // One text per match, sorted by name: the name in 8.3 columns and its
    // kind, a longer name whole in as many 18-column cells as it needs.
    std::vector<Text> entries;
    unsigned long long freeBytes = 0;  // of the file system, for an unprivileged user
};

// The files and subdirectories that match a wildcard pattern such as
// "/home/op/logs/*.log" (case ignored), and the free space there; no entry
// when nothing matches. Failure (listing, with errno) when the directory
// cannot be read or its free space is unknown. The entries of that
// directory that match any of the further name patterns (such as "*.edi")
// are listed as well, all sorted together.
[[nodiscard]] DirectoryListing listDirectory(const Text& pattern,
                                             const std::vector<Text>& alsoMatching);

}  // namespace meridox
