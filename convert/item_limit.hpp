#pragma once

namespace meridox {

// The most items one run reads from a source log.
inline constexpr long maxItems = 200000;

}  // namespace meridox
