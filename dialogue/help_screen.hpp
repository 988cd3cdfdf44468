#pragma once

#include <vector>

#include "text/text.hpp"

namespace meridox {

class Console;

[[nodiscard]] const std::vector<Text>& helpScreenLines();

// Clears the screen and shows the help screen.
void showHelpScreen(Console& console);

// Waits for Enter (true) or Esc (false); every other key changes nothing.
[[nodiscard]] bool waitForEnterOrEsc(Console& console);

}  // namespace meridox
