#pragma once

#include "text/text.hpp"

namespace meridox {

class Console;

// One line on standard error, "meridox: NAME: reason", both in code page 437.
// What the screen holds goes out first, so that a terminal shows the two in
// the order in which they happened.
void reportError(Console& console, const Text& name, const Text& reason);

}  // namespace meridox
