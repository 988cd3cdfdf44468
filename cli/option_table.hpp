#pragma once

#include <array>
#include <string>
#include <vector>

#include <getopt.h>

#include "text/text.hpp"

namespace meridox {

// What getopt_long gives for each option: its letter, or a code beyond every
// character for a long-only one.
enum OptionCode : int {
    groupOption = 'g',
    forceOption = 'f',
    quietOption = 'q',
    reportOption = 'r',
    helpOption = 256,
    versionOption,
    mapOption,
};

// One option of the command line, as --help shows it.
struct OptionEntry {
    const char* name;      // the long name, without "--"
    char letter;           // '\0' for a long-only option
    const char* argument;  // the value's name in the help, nullptr when it takes none
    OptionCode code;
    // In code page 437; a second line continues the first.
    std::array<const char*, 2> help;
};

// Every option, once: the getopt_long tables, the option lines of --help, the
// man pages and the completion follow it.
inline constexpr std::array<OptionEntry, 7> optionTable = {{
    {"group",
     'g',
     "BUCHSTABE",
     groupOption,
     {"Wertungsgruppe A bis N (auch klein), auto: die",
      "des LOG; kein Hilfebildschirm, keine Frage danach"}},
    {"force", 'f', nullptr, forceOption, {"vorhandene Zorvikdatei eines LOG ersetzen", nullptr}},
    {"quiet", 'q', nullptr, quietOption, {"nur Fehler-Zeilen und Zusammenfassung zeigen", nullptr}},
    {"report",
     'r',
     nullptr,
     reportOption,
     {"nach der Zusammenfassung die Wertung nach", "IARU-Regel zeigen (auch mit -q)"}},
    {"map",
     '\0',
     nullptr,
     mapOption,
     {"Karte der QSO als SVG neben die Zorvikdatei", "schreiben (ZV960907.svg)"}},
    {"help", '\0', nullptr, helpOption, {"diesen Text zeigen", nullptr}},
    {"version", '\0', nullptr, versionOption, {"die Version zeigen", nullptr}},
}};

// Each only as the one argument, looked at before the options: the help
// screen alone.
inline constexpr std::array<const char*, 3> helpSwitches = {"-h", "-?", "-H"};

// The short options for getopt_long: "-" first, so that every name comes back
// in order as code 1 and no environment variable changes the reading; ":"
// next, so that a missing value is told apart from an unknown option.
[[nodiscard]] std::string shortOptions();
// The long options for getopt_long, ended by its zero entry.
[[nodiscard]] std::vector<option> longOptions();
// The option lines of --help, the end of the options last.
[[nodiscard]] std::vector<Text> optionHelpLines();

}  // namespace meridox
