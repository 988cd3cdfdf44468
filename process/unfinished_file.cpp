#include "process/unfinished_file.hpp"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace meridox {

namespace {

// Filled before it is marked valid, so that a handler never reads half a path.
char unfinishedPath[PATH_MAX];
volatile sig_atomic_t unfinishedMarked = 0;

}  // namespace

void markUnfinishedFile(const char* path) noexcept
{
    unfinishedMarked = 0;
    const std::size_t length = std::strlen(path);
    if (length >= sizeof unfinishedPath) {
        return;
    }
    std::memcpy(unfinishedPath, path, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    unfinishedMarked = 1;
}

void forgetUnfinishedFile() noexcept
{
    unfinishedMarked = 0;
}

void removeUnfinishedFile() noexcept
{
    if (unfinishedMarked != 0) {
        unfinishedMarked = 0;
        (void)::unlink(unfinishedPath);
    }
}

}  // namespace meridox
