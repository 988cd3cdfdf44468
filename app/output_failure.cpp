#include "app/output_failure.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "process/platform.hpp"
#include "text/cp437.hpp"

namespace meridox {

void reportOutputFailure(int error) noexcept
{
    const char* reason = "Schreibfehler";
    if (error == ENOSPC || error == EDQUOT) {
        reason = "kein Platz mehr auf dem Datentr\x84ger";
    } else if (error == EPIPE) {
        reason = "Empf\x84nger beendet";
    }
    // When standard error fails too, the exit status is all that tells.
    (void)writeWhole(STDERR_FILENO,
                     cp437ToUtf8(std::string("meridox: Standardausgabe: nicht vollst\x84ndig "
                                             "geschrieben (") +
                                 reason + ")") +
                         "\n");
}

}  // namespace meridox
