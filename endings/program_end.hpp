#pragma once

#include "endings/ending.hpp"

namespace meridox {

class Console;

// The program's closing line, not under quiet. A run of one source ends
// without it when its files were refused (going on would only run empty
// passes); a batch always closes with it, each of its logs having ended as a
// run of its own, the last with its empty line. Endings that stop the
// program (a stop, memory, an internal error) never come here.
void closeProgram(Console& console, RunEnd end, bool quiet, Within within);

// The program's last steps once its run has ended, returned or broken off:
// the screen flushed and the terminal given back, then what is still to be
// said (memory run out, an internal error; else a screen that failed, and
// the keyboard that closed), and the exit status. A stop by a signal ends
// the process by that signal.
[[nodiscard]] int endProgram(Console& console, Ending end);

}  // namespace meridox
