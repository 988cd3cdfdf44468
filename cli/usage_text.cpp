#include "cli/usage_text.hpp"

#include <utility>

#include "cli/option_table.hpp"

namespace meridox {

const std::vector<Text>& usageHeadLines()
{
    // Code page 437 has no ellipsis: three full stops, as the help screen's
    // own "... etc." has them.
    static const std::vector<Text> lines = [] {
        std::vector<Text> made = {
            "Aufruf: meridox [OPTION]... QUELLE ZIEL",
            "        meridox [OPTION]... LOG...",
            "        meridox",
            "QUELLE in ZIEL konvertieren, jedes LOG in die Zorvikdatei, die die",
            "Namensregel ergibt, oder ohne Namen im Dialog.",
            "",
            "Optionen:",
        };
        for (Text& line : optionHelpLines()) {
            made.push_back(std::move(line));
        }
        made.emplace_back();
        return made;
    }();
    return lines;
}

}  // namespace meridox
