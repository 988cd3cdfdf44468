#include "common/failure.hpp"

#include <cstring>
#include <string>
#include <utility>

namespace meridox {

namespace {

const char* kindName(FailureKind kind)
{
    switch (kind) {
        case FailureKind::badName: return "name not usable";
        case FailureKind::opening: return "cannot open";
        case FailureKind::creating: return "cannot create";
        case FailureKind::locked: return "locked by another run";
        case FailureKind::keptIntact: return "must be kept intact";
        case FailureKind::writing: return "write error";
        case FailureKind::listing: return "cannot list";
        case FailureKind::currentDirectory: return "current directory gone";
    }
    return "failure";
}

std::string describe(FailureKind kind, const Text& file, int error)
{
    std::string text = file.empty() ? std::string(kindName(kind)) : file + ": " + kindName(kind);
    if (error != 0) {
        text += std::string(" (") + std::strerror(error) + ")";
    }
    return text;
}

}  // namespace

Failure::Failure(FailureKind kind, Text file, int error)
    : std::runtime_error(describe(kind, file, error)),
      kind_(kind),
      file_(std::move(file)),
      error_(error)
{
}

}  // namespace meridox
