#pragma once

#include <string>

namespace meridox {

// A name that ends in .log, in any case, is a source log.
[[nodiscard]] bool isLogName(const std::string& path);
// A name that ends in .edi, in any case, is a source log of the EDI form.
[[nodiscard]] bool isEdiName(const std::string& path);
// A name that ends in .adi or .adif, in any case, is a source log of the ADIF form.
[[nodiscard]] bool isAdifName(const std::string& path);
// Either of the two.
[[nodiscard]] bool isSourceLogName(const std::string& path);

// Whether path is a symbolic link whose chain of links ends in a log name. The chain may end
// nowhere yet: creating through it would then make a new log.
[[nodiscard]] bool leadsToLogName(const std::string& path);

// Whether a target by this name would be a log: its own name or the name its
// links lead to is a log name, whether that file exists or not.
[[nodiscard]] bool namesALog(const std::string& path);

// The directory a path names its last part in: "." for a bare name.
[[nodiscard]] std::string parentOf(const std::string& path);

}  // namespace meridox
