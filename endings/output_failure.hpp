#pragma once

namespace meridox {

// The line on standard error when standard output took less than it was
// given: the screen output (or --help's, --version's) is the only list of
// what the run did, so its loss is said. error is the failed write's errno.
void reportOutputFailure(int error) noexcept;

}  // namespace meridox
