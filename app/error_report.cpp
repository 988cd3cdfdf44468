#include "app/error_report.hpp"

#include <unistd.h>

#include "console/console.hpp"
#include "process/platform.hpp"
#include "text/cp437.hpp"

namespace meridox {

void reportError(Console& console, const Text& name, const Text& reason)
{
    console.flush();
    // When standard error fails too, the exit status is all that tells.
    (void)writeWhole(STDERR_FILENO, cp437ToUtf8("meridox: " + name + ": " + reason) + "\n");
}

}  // namespace meridox
