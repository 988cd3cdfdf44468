#pragma once

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "text/text.hpp"

namespace meridox {

// Prompt, "? ", a typed line with simple editing (line_editor.hpp), echoed
// as it is typed; returns the line as typed. A character that code page 437
// has no form for is shown as "?" and sets *withoutForm (when given): such a
// line names nothing the user meant.
[[nodiscard]] Text askLine(Screen& screen, Keyboard& keyboard, const Text& prompt,
                           bool* withoutForm);

}  // namespace meridox
