#include "app/error_trap.hpp"

#include "console/console.hpp"

namespace meridox {

namespace {

void showFileMessage(Console& console, const RunState& state)
{
    console.showText("Dateie(n) ");
    console.showText(state.sourceName);
    console.showText(" nicht gefunden und/oder ");
    console.showText(state.targetName);
    console.showText(" nicht generierbar!");
    console.newLine();
}

}  // namespace

void handleFailure(const Failure& failure, FailureSite site, RunState& state, Console& console)
{
    const int code = failure.code();
    if (code == failure::inputPastEnd && site == FailureSite::reading) {
        console.showText("Datei ");
        console.showText(state.sourceBase);
        console.showText(" zu Ende");
        console.newLine();
        state.endOfInput = true;
        return;
    }
    // Any failure to open either file gets the file message: going on would
    // only run empty passes and report a normal end.
    if (code == failure::fileNotFound || site == FailureSite::opening) {
        showFileMessage(console, state);
        throw ProgramEnd(exitStatus::fileMessage);
    }
    if (site == FailureSite::writing) {
        const Text reason =
            code == failure::diskFull ? "kein Platz mehr auf dem Datentr\x84ger" : "Schreibfehler";
        showLine(console, "Fehler: " + state.targetName + " nicht vollst\x84ndig geschrieben (" +
                              reason + ")");
        throw ProgramEnd(exitStatus::writeFailure);
    }
    if (site == FailureSite::reading) {
        if (code == failure::textTooLong) {
            showLine(console, "Fehler: Eintrag mit mehr als 32750 Zeichen \201bersprungen");
            return;
        }
        // A broken medium gives the same error again and again: stop reading.
        showLine(console,
                 "Fehler: Lesefehler in " + state.sourceName + ", Rest der Datei nicht gelesen");
        state.endOfInput = true;
        state.sourceIncomplete = true;
        return;
    }
}

}  // namespace meridox
