#include "app/output_failure.hpp"

#include <cerrno>
#include <string>

#include "process/error_line.hpp"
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
    try {
        reportOnStandardError(
            "Standardausgabe",
            cp437ToUtf8(std::string("nicht vollst\x84ndig geschrieben (") + reason + ")"));
    } catch (...) {
        // Without memory for the line there is no line.
    }
}

}  // namespace meridox
