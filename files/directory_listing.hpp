#pragma once

#include "text/text.hpp"

namespace meridox {

class Console;

// Shows the files and subdirectories that match a wildcard pattern such as
// "/home/op/logs/*.log" (case ignored), then the free space of that file
// system. Failures: 53 when nothing matches (after the leading line end),
// 76 when the directory does not exist, 75 when it cannot be read.
void listFiles(Console& console, const Text& pattern);

}  // namespace meridox
