#include "endings/output_failure.hpp"

#include <cerrno>

#include "files/error_reason.hpp"
#include "process/error_line.hpp"
#include "text/cp437.hpp"

namespace meridox {

void reportOutputFailure(int error) noexcept
{
    try {
        const Text reason = error == EPIPE ? "Empf\x84nger beendet" : writeFailureReason(error);
        reportOnStandardError("Standardausgabe",
                              cp437ToUtf8("nicht vollst\x84ndig geschrieben (" + reason + ")"));
    } catch (...) {
        // Without memory for the line there is no line.
    }
}

}  // namespace meridox
