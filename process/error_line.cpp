#include "process/error_line.hpp"

#include <unistd.h>

#include "process/platform.hpp"

namespace meridox {

std::string errorLine(std::string_view name, std::string_view reason)
{
    std::string line = "meridox: ";
    line += name.empty() ? std::string_view("''") : name;
    line += ": ";
    line += reason;
    return line;
}

void reportOnStandardError(std::string_view name, std::string_view reason) noexcept
{
    try {
        (void)writeWhole(STDERR_FILENO, errorLine(name, reason) + "\n");
    } catch (...) {
        // Without memory for the line there is no line.
    }
}

}  // namespace meridox
