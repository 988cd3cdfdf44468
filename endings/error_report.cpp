#include "endings/error_report.hpp"

#include "console/console.hpp"
#include "process/error_line.hpp"
#include "text/cp437.hpp"

namespace meridox {

void reportError(Console& console, const Text& name, const Text& reason)
{
    console.flush();
    reportOnStandardError(cp437ToUtf8(name), cp437ToUtf8(reason));
}

}  // namespace meridox
