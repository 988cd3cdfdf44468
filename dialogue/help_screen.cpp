#include "dialogue/help_screen.hpp"

#include "console/console.hpp"
#include "console/key_decoder.hpp"

namespace meridox {

const std::vector<Text>& helpScreenLines()
{
    // Code page 437 written as octal escapes, which end after three digits:
    // \201 is u-umlaut, \224 o-umlaut.
    static const std::vector<Text> lines = {
        "MERIDOX",
        "MERIDOX wandelt Logb\201cher ins zorvik-Format  (c) die MERIDOX-Autoren",
        "",
        "Die Logb\201cher haben folgendes Format, die Kopfzeilen k\224nnen mehrfach",
        "wiederholt werden, sofern die Datenzeilen mit den QSO's etwa den u.g.",
        "Aufbau haben. Dateiname Quelle: ddmmyyww.log, Dateiname Ziel: ZVyymmdd.dat",
        "mit dd=Tag, mm=Monat, yy=Jahr, ww=Wertungsgruppe,",
        "z.B.: 04029603.LOG als Quelle ergibt: ZV960204.DAT als Ziel (Zorvikdatei).",
        "",
        "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1",
        Text(56, ' ') + "QRG: 144 MHz",
        "Seite     : 1",
        "",
        "           |  Zeit |              | RST u. QSO Nummer |         | Punkte",
        "Datum      |  utc  | Rufzeichen   | gegeben | erhalt. | WW Loc. |   km",
        Text(72, '-'),
        "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325",
        "02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723",
        "... etc.",
        "",
        "Bitte <CR> Taste dr\201cken, <ESC> = Programmende!",
    };
    return lines;
}

void showHelpScreen(Console& console)
{
    console.clearScreen();
    for (const auto& line : helpScreenLines()) {
        console.showLine(line);
    }
}

bool waitForEnterOrEsc(Console& console)
{
    const Text enter(1, static_cast<char>(keyCode::enter));
    const Text escape(1, static_cast<char>(keyCode::escape));
    for (;;) {
        const Text key = console.pollKey();
        if (key == enter) {
            return true;
        }
        if (key == escape) {
            return false;
        }
        if (key.empty()) {
            console.waitForKey();
        }
    }
}

}  // namespace meridox
