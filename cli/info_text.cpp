#include "cli/info_text.hpp"

#include <cstddef>
#include <vector>

#include "cli/usage_text.hpp"
#include "dialogue/help_screen.hpp"
#include "endings/before_console.hpp"
#include "text/cp437.hpp"

#ifndef MERIDOX_VERSION
#error "MERIDOX_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace meridox {

namespace {

// Code page 437 as octal escapes: \201 is u-umlaut, \204 a-umlaut.
const std::vector<Text>& usageLines()
{
    static const std::vector<Text> lines = {
        "Aufruf:",
        "  meridox                 Dialog: Pfad, Quelle, Ziel, Wertungsgruppe",
        "  meridox QUELLE ZIEL     QUELLE in ZIEL konvertieren; - als QUELLE liest die",
        "                          Standardeingabe (nur mit -g), - als ZIEL schreibt die",
        "                          Zorvikdatei auf die Standardausgabe, die Zeilen des",
        "                          Bildschirms dann auf die Standardfehlerausgabe",
        "  meridox LOG...          jedes LOG (alle Namen auf .log oder .edi) nach der",
        "                          Namensregel: ddmmyyww.log ergibt ZVyymmdd.DAT im",
        "                          Verzeichnis des LOG, die Wertungsgruppe von -g oder",
        "                          nach ww: 01/02 C, 03/04 E, 05/06 G, 07/08 H, 09/10 I,",
        "                          11/12 J, 13/14 K, 15/16 L, 17/18 M, 19/20 N;",
        "                          ein EDI-Log ergibt ZV, yymmdd des ersten Tages von",
        "                          TDate und .DAT, die Wertungsgruppe von -g oder nach",
        "                          PBand; h\204lt ZVyymmdd.DAT schon eine andere",
        "                          Wertungsgruppe (in diesem Lauf geschrieben oder in",
        "                          seiner Kopfzeile), ergibt das LOG ZVyymmddL.DAT mit",
        "                          dem Buchstaben L seiner Wertungsgruppe",
        "  meridox -g auto ...     die Wertungsgruppe, die das LOG nennt: PBand, sonst",
        "                          ww des Namens nach der Regel, sonst die Zahl nach",
        "                          Wertungsgruppe: im Kopf; nennt es keine: abgewiesen",
        "  meridox -h | -? | -H    nur der Hilfebildschirm",
        "  meridox --help          dieser Text",
        "  meridox --version       Version",
        "",
        "EDI-Logs (REG1TEST), erkannt an [REG1TEST; am Anfang einer der ersten 20",
        "Zeilen (auch am falsch geschriebenen [REGITEST;, mit einer Fehler-Zeile):",
        "PCall und PWWLo aus dem Kopf bis [QSORecords; eine leere Antwort",
        "auf die Frage nach der Wertungsgruppe nimmt die von PBand: 50-54 MHz A,",
        "70-71 B, 144-148 C, 219-225 D, 420-450 E, 902-928 F, 1200-1300 G, 2300-2450 H,",
        "3300-3600 I, 5650-5850 J, 10000-10500 K, 24000-24250 L, 47000-47200 M,",
        "75500-81000 N, sonst C. Jede QSO-Zeile, Felder durch ; getrennt:",
        "  1       Datum YYMMDD (das Jahrhundert am n\204chsten am ersten Tag von TDate)",
        "          oder YYYYMMDD, ein Tag des Kalenders der Jahre 1 bis 9999",
        "  2       UTC, vier Ziffern",
        "  3       call, ohne Leerzeichen, in Gro\341buchstaben; ERROR: nicht \201bernommen",
        "  5, 6    rst und Nr. gegeben (59001 in Feld 5 bei leerem Feld 6: 59 und 1);",
        "          Nr. nur Ziffern, h\224chstens ein / dahinter, jede Ziffer bleibt",
        "  7, 8    rst und Nr. erhalten, ebenso",
        "  10      Locator, ohne Leerzeichen, in Gro\341buchstaben; vier Zeichen (auch",
        "          PWWLo): die Mitte des Mittelfelds, mit einer Fehler-Zeile",
        "  15      D: als doppelt markiert, mit einer Fehler-Zeile; geschrieben",
        "Leere Zeilen und Zeilen nur aus ; werden \201bergangen; weicht N in",
        "[QSORecords;N] ab oder ist es keine Zahl, sagt es eine Fehler-Zeile.",
        "",
        "Wertung nach IARU-Regel (-r), auf jedem Band gleich: Mitte des Kleinfelds",
        "(6 Zeichen) oder Mittelfelds (4), Seitenkosinussatz mit 111,2 km je Grad,",
        "Punkte = km abgeschnitten + 1 (JO55WW-JO65FR 43,17 km: 44 Punkte); doppelt",
        "(dasselbe Rufzeichen, /P ein anderes) und ohne Locator 0 Punkte. Nach der",
        "Zusammenfassung:",
        "  Wertung nach IARU-Regel: N QSO, P Punkte, D doppelt, U ohne Locator",
        "  ODX: CALL LOCATOR K km",
        "dann je eine Zeile f\201r jede abweichende Angabe im EDI-Kopf (CQSOs, CQSOP,",
        "CODXC), jede abweichende D-Marke und jedes QSO, dessen eigene Punkte (EDI",
        "Feld 11, sonst die km-Spalte) um mehr als 1 abweichen; weicht mehr als die",
        "H\204lfte ab, statt dessen eine Zeile: Log wertet nicht nach Entfernung.",
        "--map schreibt die Karte der QSO als SVG neben die Zorvikdatei.",
        "",
        "Exit-Status:",
        "  0       normales Ende; bei mehreren LOG jedes ganz konvertiert, sonst gilt",
        "          der Status des ersten, das es nicht wurde",
        "  1       Datei nicht gefunden oder nicht generierbar, Dateiname ung\201ltig",
        "          oder mehr als zwei Namen; bei mehreren LOG: Name nicht nach der",
        "          Regel, ww ohne Wertungsgruppe, Zorvikdatei behalten, EDI-Log ohne",
        "          g\201ltiges TDate oder PBand ohne Wertungsgruppe, .edi ohne EDI-Log;",
        "          mit -g auto: das LOG nennt keine Wertungsgruppe",
        "  2       Schreiben der Zieldatei fehlgeschlagen",
        "  3       Tastatureingabe zu Ende, bevor das Programm fertig war",
        "  4       Quelle nicht bis zum Ende gelesen (auch Text hinter Strg+Z,",
        "          ein \" ohne schlie\341endes, weniger QSO-Zeilen als [QSORecords;N])",
        "  5       Quelle ohne Kopfzeile, UTF-16- oder UTF-32-Text: nichts konvertiert",
        "  6       Standardausgabe nicht vollst\204ndig geschrieben (auch bei --help,",
        "          --version)",
        "  64      Aufruf abgewiesen: unbekannte Option, Wertungsgruppe falsch,",
        "          - als QUELLE ohne -g oder --map mit - als Ziel",
        "  70      unerwarteter interner Fehler",
        "  128+n   durch Signal n beendet (130 bei Strg+C)",
    };
    return lines;
}

void appendLine(std::string& out, const Text& line)
{
    out += cp437ToUtf8(line);
    out += '\n';
}

}  // namespace

std::string helpText()
{
    std::string out;
    for (const Text& line : usageHeadLines()) {
        appendLine(out, line);
    }
    const std::vector<Text>& screen = helpScreenLines();
    // The last line asks for a key, and nothing waits for one here.
    for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
        appendLine(out, screen[i]);
    }
    for (const Text& line : usageLines()) {
        appendLine(out, line);
    }
    return out;
}

std::string versionText()
{
    return std::string("meridox ") + MERIDOX_VERSION + "\n(c) die MERIDOX-Autoren\n";
}

RunEnd answerInfoSwitch(StartMode which, int outputFd)
{
    return writeBeforeConsole(outputFd, which == StartMode::version ? versionText() : helpText(),
                              RunEnd::normal);
}

}  // namespace meridox
