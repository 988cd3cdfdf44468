#include "app/error_trap.hpp"

#include <cerrno>

#include "app/error_report.hpp"
#include "console/console.hpp"
#include "files/error_reason.hpp"

namespace meridox {

namespace {

// Why a file cannot be used, for the line on standard error.
Text refusalReason(const Failure& failure, const RunFiles& files)
{
    switch (failure.kind()) {
        case FailureKind::badName: return "Name nicht verwendbar";
        case FailureKind::keptIntact: return "ist die Quelle oder ein Log, bleibt unver\x84ndert";
        case FailureKind::otherLink:
            return "ist eine weitere Verkn\x81pfung einer Datei, bleibt unver\x84ndert";
        case FailureKind::opening:
            // A target is created when it is missing: then its directory is.
            if (failure.error() == ENOENT && failure.file() == files.targetName) {
                return "Verzeichnis nicht gefunden";
            }
            return errorReason(failure.error());
        default: return errorReason(failure.error());
    }
}

}  // namespace

Verdict refuseFiles(const Failure& failure, const RunFiles& files, Console& console, bool quiet)
{
    if (!quiet) {
        console.showText("Dateie(n) ");
        console.showText(files.sourceName);
        console.showText(" nicht gefunden und/oder ");
        console.showText(files.targetName);
        console.showText(" nicht generierbar!");
        console.newLine();
    }
    reportError(console, failure.file(), refusalReason(failure, files));
    return {false, RunEnd::fileMessage, false};
}

Verdict handleFailure(const Failure& failure, const RunFiles& files, Console& console, bool quiet)
{
    switch (failure.kind()) {
        // Any failure to name or open either file gets the file message: going
        // on would only run empty passes and report a normal end.
        case FailureKind::badName:
        case FailureKind::opening:
        case FailureKind::locked:
        case FailureKind::keptIntact:
        case FailureKind::otherLink: return refuseFiles(failure, files, console, quiet);
        case FailureKind::writing: {
            const Text reason = writeFailureReason(failure.error());
            console.showLine("Fehler: " + files.targetName + " nicht vollst\x84ndig geschrieben (" +
                             reason + ")");
            reportError(console, files.targetName,
                        failure.error() != 0 ? errorReason(failure.error()) : reason);
            return {false, RunEnd::writeFailure, true};
        }
        case FailureKind::itemTooLong:
            console.showLine("Fehler: Eintrag mit mehr als " + std::to_string(maxTextLength) +
                             " Zeichen \201bersprungen");
            return {true, RunEnd::normal, true};
        case FailureKind::reading:
            // A broken medium gives the same error again and again: stop reading.
            console.showLine("Fehler: Lesefehler in " + files.sourceName +
                             ", Rest der Datei nicht gelesen");
            reportError(console, files.sourceName,
                        (failure.error() != 0 ? errorReason(failure.error()) : Text("Lesefehler")) +
                            ", Rest nicht gelesen");
            return {false, RunEnd::sourceIncomplete, true};
        // The dialogue goes on without the directory it could not show.
        case FailureKind::listing:
        case FailureKind::currentDirectory: break;
    }
    return {};
}

}  // namespace meridox
