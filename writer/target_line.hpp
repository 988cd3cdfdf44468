#pragma once

#include <string_view>

namespace meridox {

// Every line of the target file ends with CR LF; the writer puts it into the
// line, so that the file takes each line whole from one buffer.
inline constexpr std::string_view targetLineEnd = "\r\n";

}  // namespace meridox
