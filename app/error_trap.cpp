#include "app/error_trap.hpp"

#include <cerrno>

#include "console/console.hpp"

namespace meridox {

Verdict refuseFiles(const RunFiles& files, Console& console)
{
    console.showText("Dateie(n) ");
    console.showText(files.sourceName);
    console.showText(" nicht gefunden und/oder ");
    console.showText(files.targetName);
    console.showText(" nicht generierbar!");
    console.newLine();
    return {false, RunEnd::fileMessage, false};
}

Verdict handleFailure(const Failure& failure, const RunFiles& files, Console& console)
{
    switch (failure.kind()) {
        // Any failure to name or open either file gets the file message: going
        // on would only run empty passes and report a normal end.
        case FailureKind::badName:
        case FailureKind::opening:
        case FailureKind::locked:
        case FailureKind::keptIntact: return refuseFiles(files, console);
        case FailureKind::writing: {
            const bool full = failure.error() == ENOSPC || failure.error() == EDQUOT;
            const Text reason = full ? "kein Platz mehr auf dem Datentr\x84ger" : "Schreibfehler";
            showLine(console, "Fehler: " + files.targetName +
                                  " nicht vollst\x84ndig geschrieben (" + reason + ")");
            return {false, RunEnd::writeFailure, true};
        }
        case FailureKind::itemTooLong:
            showLine(console, "Fehler: Eintrag mit mehr als " + std::to_string(maxTextLength) +
                                  " Zeichen \201bersprungen");
            return {true, RunEnd::normal, true};
        case FailureKind::reading:
            // A broken medium gives the same error again and again: stop reading.
            showLine(console, "Fehler: Lesefehler in " + files.sourceName +
                                  ", Rest der Datei nicht gelesen");
            return {false, RunEnd::sourceIncomplete, true};
        // The dialogue goes on without the directory it could not show.
        case FailureKind::listing:
        case FailureKind::currentDirectory: break;
    }
    return {};
}

}  // namespace meridox
