#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

// The head of --help, in code page 437: the command forms as usage lines,
// then the options, as a shell user looks for them first.
[[nodiscard]] const std::vector<Text>& usageHeadLines();

}  // namespace meridox
