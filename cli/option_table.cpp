#include "cli/option_table.hpp"

namespace meridox {

namespace {

// The help texts start in this column.
constexpr std::size_t helpColumn = 25;

Text helpLine(Text form, const char* help)
{
    form.resize(helpColumn, ' ');
    return form + help;
}

}  // namespace

std::string shortOptions()
{
    std::string letters = "-:";
    for (const OptionEntry& entry : optionTable) {
        if (entry.letter != '\0') {
            letters += entry.letter;
            if (entry.argument != nullptr) {
                letters += ':';
            }
        }
    }
    return letters;
}

std::vector<option> longOptions()
{
    std::vector<option> table;
    table.reserve(optionTable.size() + 1);
    for (const OptionEntry& entry : optionTable) {
        table.push_back({entry.name, entry.argument != nullptr ? required_argument : no_argument,
                         nullptr, entry.code});
    }
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

std::vector<Text> optionHelpLines()
{
    std::vector<Text> lines;
    for (const OptionEntry& entry : optionTable) {
        Text form = entry.letter != '\0' ? Text("  -") + entry.letter + ", " : Text(6, ' ');
        form += Text("--") + entry.name;
        if (entry.argument != nullptr) {
            form += Text("=") + entry.argument;
        }
        // A form too long for its column stands on a line of its own.
        if (form.size() + 2 > helpColumn) {
            lines.push_back(form);
            form.clear();
        }
        lines.push_back(helpLine(form, entry.help[0]));
        if (entry.help[1] != nullptr) {
            lines.push_back(helpLine("", entry.help[1]));
        }
    }
    lines.push_back(helpLine("  --", "Ende der Optionen: danach nur Namen"));
    return lines;
}

}  // namespace meridox
