#pragma once

#include <string>

#include "text/text.hpp"

namespace meridox {

// File names are typed in code page 437 and DOS style ("\" separates
// directories, case does not matter); the system wants UTF-8 paths.

enum class OpenMode { reading, writing };

// A file that openByName opened: its descriptor (close-on-exec), the path
// it was reached by, and whether this open created it.
// "-": standard input as the source, standard output as the target.
[[nodiscard]] inline bool namesStandardStream(const Text& name) noexcept
{
    return name == "-";
}

// Shorter than two bytes: no file name a run takes, "-" apart.
[[nodiscard]] inline bool isTooShortName(const Text& name) noexcept
{
    return name.size() < 2 && !namesStandardStream(name);
}

struct OpenedFile {
    int fd = -1;
    std::string path;
    bool created = false;
};

// Whether the system can take the name whole and unchanged: no code 0 or
// other control code, no part longer than NAME_MAX bytes and the whole shorter
// than PATH_MAX bytes as the system writes it. A name is never cut.
[[nodiscard]] bool isWholeName(const Text& name);

// A typed name that isWholeName has passed, so that nothing opens a name cut
// short; a run makes both of its names first and so refuses either before it
// opens a file.
class WholeName {
public:
    // A name that is not whole fails as badName.
    WholeName(const Text& name);
    [[nodiscard]] const Text& text() const noexcept { return name_; }

private:
    Text name_;
};

class CaseLookup;

// Opens a typed name. Reading takes the exact name, else an entry that
// differs from it only in case; writing reuses such an entry, else creates
// the name as typed; a file that is there is left as it is (TargetFile
// empties it), but locked for this run, with flock and with an open file
// description lock, so that either kind held elsewhere refuses it.
// Failures: badName for an empty name or one with * or ?; opening with the system's errno (EISDIR
// for a directory); locked when another run or program holds either lock on the target. For
// writing, a name that leads to the same file as keepIntact, and a name that is a source log (its
// name or the name its links lead to is a log name, whether the file exists or not) are refused
// as keptIntact, an existing file with more than one hard link as otherLink, and the file left as
// it is. The name is looked up through names when given (a batch's, which
// remembers the directories it has read), else through a lookup of its own.
[[nodiscard]] OpenedFile openByName(const WholeName& name, OpenMode mode,
                                    const OpenedFile* keepIntact = nullptr,
                                    CaseLookup* names = nullptr);

// The path of a typed name as the system writes it: "\" as "/", UTF-8.
[[nodiscard]] std::string systemPath(const Text& name);

}  // namespace meridox
