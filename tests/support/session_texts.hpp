#pragma once

// The sample log and the texts that many session tests expect of it and of
// the program's screens.
#include <string>

#include "support/program_runner.hpp"

namespace meridox::testing {

inline const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
inline const std::string sampleLog = readFile(examples + "07099601.log");
inline const std::string sampleTarget = readFile(examples + "ZV960907.DAT");

// The sample's header line with its CR LF, and the two header lines of the
// target that it gives in group C.
inline const std::string headerLine =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
inline const std::string targetHeader =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";

// The help screen as a transcript shows it: its text, which --help shows
// too, and then the key it waits for.
inline const std::string helpScreenText =
    "MERIDOX\n"
    "MERIDOX wandelt Logbücher ins zorvik-Format  (c) die MERIDOX-Autoren\n"
    "\n"
    "Die Logbücher haben folgendes Format, die Kopfzeilen können mehrfach\n"
    "wiederholt werden, sofern die Datenzeilen mit den QSO's etwa den u.g.\n"
    "Aufbau haben. Dateiname Quelle: ddmmyyww.log, Dateiname Ziel: ZVyymmdd.dat\n"
    "mit dd=Tag, mm=Monat, yy=Jahr, ww=Wertungsgruppe,\n"
    "z.B.: 04029603.LOG als Quelle ergibt: ZV960204.DAT als Ziel (Zorvikdatei).\n"
    "\n"
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\n"
    "                                                        QRG: 144 MHz\n"
    "Seite     : 1\n"
    "\n"
    "           |  Zeit |              | RST u. QSO Nummer |         | Punkte\n"
    "Datum      |  utc  | Rufzeichen   | gegeben | erhalt. | WW Loc. |   km\n"
    "------------------------------------------------------------------------\n"
    "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325\n"
    "02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723\n"
    "... etc.\n";
inline const std::string helpScreen =
    helpScreenText + "\nBitte <CR> Taste drücken, <ESC> = Programmende!\n";

// The closing line of a run, after its empty line.
inline const std::string theEnd = "\nEnde des Programms\n";

}  // namespace meridox::testing
