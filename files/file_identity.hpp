#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

#include "text/text.hpp"

namespace meridox {

class CaseLookup;

// Which file a name leads to, so that two names of one file are known as one.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether two stat results describe one file.
[[nodiscard]] inline bool sameFile(const struct stat& a, const struct stat& b) noexcept
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file that a typed name opens (matched ignoring case, as opening does),
// or nothing when there is none. A symbolic link that leads nowhere counts as
// a file of its own: writing through it would create one elsewhere. The name
// is looked up through names when given, as openByName does.
[[nodiscard]] std::optional<FileIdentity> existingFile(const Text& name,
                                                       CaseLookup* names = nullptr);

// Why a typed name leads to no file that could be read: 0 when it does;
// ENOENT when nothing is there, a symbolic link that leads nowhere included;
// otherwise the errno that keeps it from being looked at, that of a directory
// which the case lookup could not read among them.
[[nodiscard]] int whyNoFileToRead(const Text& name);

// Whether a typed name (matched as existingFile matches it) leads to a directory.
[[nodiscard]] bool isDirectory(const Text& name, CaseLookup* names = nullptr);

// The first line of the regular file that a typed name opens (matched as
// existingFile matches it), at most its first 80 bytes; empty when there is
// none or it cannot be read.
[[nodiscard]] Text firstLineOfFile(const Text& name, CaseLookup* names = nullptr);

}  // namespace meridox
