#pragma once

#include <string>
#include <string_view>

namespace meridox {

// "meridox: NAME: reason", the form of every line on standard error; an empty
// NAME shows as '' so that the line still says which name it was. Both parts
// as they are to appear (UTF-8 for the terminal).
[[nodiscard]] std::string errorLine(std::string_view name, std::string_view reason);

// Writes errorLine and a line end to standard error. When standard error
// fails too, the exit status is all that tells.
void reportOnStandardError(std::string_view name, std::string_view reason) noexcept;

}  // namespace meridox
