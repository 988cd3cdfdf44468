#pragma once

#include "text/text.hpp"

namespace meridox {

// The last line of a conversion: "N Datensätze geschrieben, M Fehlermeldungen",
// in the singular for one, code page 437.
[[nodiscard]] Text summaryLine(long recordsWritten, long messagesShown);

}  // namespace meridox
