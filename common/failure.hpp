#pragma once

#include <stdexcept>

#include "text/text.hpp"

namespace meridox {

// What failed; the error trap decides from it what the program shows and how
// it ends.
enum class FailureKind {
    badName,           // empty, with * or ?, or not to be taken whole by the system
    opening,           // the system refused to open the file
    creating,          // its directory is there, but refused to make the name
    locked,            // another run holds the target
    keptIntact,        // the target would be the open source or a log
    writing,           // the system refused to write, flush or rename the target
    listing,           // a directory that cannot be listed
    currentDirectory,  // the current directory is gone
};

// A failure with its cause: which file (as typed), and the system's errno
// where there is one (0 otherwise).
class Failure : public std::runtime_error {
public:
    explicit Failure(FailureKind kind, Text file = {}, int error = 0);
    [[nodiscard]] FailureKind kind() const noexcept { return kind_; }
    [[nodiscard]] const Text& file() const noexcept { return file_; }
    [[nodiscard]] int error() const noexcept { return error_; }

private:
    FailureKind kind_;
    Text file_;
    int error_;
};

}  // namespace meridox
