#pragma once

namespace meridox {

// The one file of this run's own that must not outlive a fault: a data file
// still under its temporary name. A fault handler removes it without
// allocating; a normal end removes or renames it and forgets it first.
void markUnfinishedFile(const char* path) noexcept;
void forgetUnfinishedFile() noexcept;
// Async-signal-safe: unlink(2) of the marked path, if any.
void removeUnfinishedFile() noexcept;

}  // namespace meridox
