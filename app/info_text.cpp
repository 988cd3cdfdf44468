#include "app/info_text.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "app/help_screen.hpp"
#include "process/exit_status.hpp"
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
        "  meridox QUELLE ZIEL     QUELLE in ZIEL konvertieren",
        "  meridox -h | -? | -H    nur der Hilfebildschirm",
        "  meridox --help          dieser Text",
        "  meridox --version       Version",
        "",
        "Exit-Status:",
        "  0       normales Ende",
        "  1       Datei nicht gefunden oder nicht generierbar, Dateiname ung\201ltig",
        "          oder mehr als zwei Namen",
        "  2       Schreiben fehlgeschlagen",
        "  3       Tastatureingabe zu Ende, bevor das Programm fertig war",
        "  4       Quelle nicht bis zum Ende gelesen (auch Text hinter Strg+Z,",
        "          ein \" ohne schlie\341endes)",
        "  5       Quelle ohne Kopfzeile oder UTF-16-Text: nichts konvertiert",
        "  6       Bildschirmausgabe nicht vollst\204ndig geschrieben",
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

bool writeWhole(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string helpText()
{
    std::string out;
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

int answerInfoSwitch(InfoSwitch which, int outputFd)
{
    const std::string text = which == InfoSwitch::version ? versionText() : helpText();
    if (writeWhole(outputFd, text)) {
        return exitStatus::normal;
    }
    const std::string message = "meridox: Ausgabe nicht schreibbar\n";
    (void)!::write(STDERR_FILENO, message.data(), message.size());
    return exitStatus::writeFailure;
}

}  // namespace meridox
