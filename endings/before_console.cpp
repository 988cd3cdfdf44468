#include "endings/before_console.hpp"

#include <unistd.h>

#include <cerrno>

#include "endings/output_failure.hpp"
#include "process/platform.hpp"

namespace meridox {

namespace {

template <std::size_t size>
void writeLine(const char (&line)[size]) noexcept
{
    (void)!::write(STDERR_FILENO, line, size - 1);
}

}  // namespace

RunEnd writeBeforeConsole(int fd, std::string_view text, RunEnd written) noexcept
{
    // A write that takes nothing sets no errno: that is a plain write error.
    errno = 0;
    if (writeWhole(fd, text)) {
        return written;
    }
    reportOutputFailure(errno);
    return RunEnd::screenGone;
}

void tellOutOfMemory() noexcept
{
    writeLine("meridox: interner Fehler: kein Speicher mehr\n");
}

void tellTerminated() noexcept
{
    writeLine("meridox: interner Fehler: Programm abgebrochen\n");
}

}  // namespace meridox
