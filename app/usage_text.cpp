#include "app/usage_text.hpp"

namespace meridox {

const std::vector<Text>& usageHeadLines()
{
    // Code page 437 has no ellipsis: three full stops, as the help screen's
    // own "... etc." has them.
    static const std::vector<Text> lines = {
        "Aufruf: meridox [OPTION]... QUELLE ZIEL",
        "        meridox [OPTION]... LOG...",
        "        meridox",
        "QUELLE in ZIEL konvertieren, jedes LOG in die Zorvikdatei, die die",
        "Namensregel ergibt, oder ohne Namen im Dialog.",
        "",
        "Optionen:",
        "  -g, --group=BUCHSTABE  Wertungsgruppe A bis N (auch klein); kein",
        "                         Hilfebildschirm, keine Frage nach der Wertungsgruppe",
        "  -f, --force            vorhandene Zorvikdatei eines LOG ersetzen",
        "  -q, --quiet            nur Fehler-Zeilen und Zusammenfassung zeigen",
        "      --help             diesen Text zeigen",
        "      --version          die Version zeigen",
        "  --                     Ende der Optionen: danach nur Namen",
        "",
    };
    return lines;
}

}  // namespace meridox
