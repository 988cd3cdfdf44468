#pragma once

#include <string>

namespace meridox {

// A name that ends in .log, in any case, is a source log.
[[nodiscard]] bool isLogName(const std::string& path);
// A name that ends in .edi, in any case, is a source log of the EDI form.
[[nodiscard]] bool isEdiName(const std::string& path);
// Either of the two.
[[nodiscard]] bool isSourceLogName(const std::string& path);

// Whether the open file fd, reached by path, is a source log under another
// name: path leads through symbolic links to a log name, or
// the file is the same (device and inode) as a log entry of path's own
// directory or of otherDirectory (empty: none).
[[nodiscard]] bool isLogUnderAnotherName(int fd, const std::string& path,
                                         const std::string& otherDirectory);

// Whether path is a symbolic link whose chain of links ends in a log name. The chain may end
// nowhere yet: creating through it would then make a new log.
[[nodiscard]] bool leadsToLogName(const std::string& path);

// The directory a path names its last part in: "." for a bare name.
[[nodiscard]] std::string parentOf(const std::string& path);

}  // namespace meridox
