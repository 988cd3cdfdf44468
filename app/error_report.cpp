#include "app/error_report.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.hpp"
#include "text/cp437.hpp"

namespace meridox {

void reportError(const Text& name, const Text& reason) noexcept
{
    try {
        const std::string line = cp437ToUtf8("meridox: " + name + ": " + reason) + "\n";
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;  // nowhere left to tell it
            }
            done += static_cast<std::size_t>(written);
        }
    } catch (...) {
        // Out of memory for one line: the exit status still tells.
    }
}

void reportError(Console& console, const Text& name, const Text& reason)
{
    console.flush();
    reportError(name, reason);
}

}  // namespace meridox
