#include "endings/error_trap.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "endings/error_report.hpp"
#include "endings/output_failure.hpp"
#include "console/console.hpp"
#include "convert/item_limit.hpp"
#include "files/error_reason.hpp"
#include "process/exit_status.hpp"
#include "process/stop_request.hpp"

namespace meridox {

namespace {

// Why a file cannot be used, for the line on standard error.
Text refusalReason(const Failure& failure, const RunFiles& files)
{
    switch (failure.kind()) {
        case FailureKind::badName: return "Name nicht verwendbar";
        case FailureKind::keptIntact: return "ist die Quelle oder ein Log, bleibt unver\x84ndert";
        case FailureKind::opening:
            // A target is created when it is missing: then its directory is.
            if (failure.error() == ENOENT && failure.file() == files.targetName) {
                return "Verzeichnis nicht gefunden";
            }
            return errorReason(failure.error());
        default: return errorReason(failure.error());
    }
}

Text writeReason(int error)
{
    return error != 0 ? errorReason(error) : Text("Schreibfehler");
}

// A "Fehler: " line, shown under -q too, then its line on standard error;
// one "Fehler: " line for the summary.
int tell(Console& console, const Text& screenLine, const Text& name, const Text& reason)
{
    console.showLine(screenLine);
    reportError(console, name, reason);
    return 1;
}

// A log of many that is not converted: its line, an empty line, and standard
// error naming the log.
int refuseLog(Console& console, bool quiet, const Text& screenLine, const Text& log,
              const Text& reason)
{
    if (!quiet) {
        console.showLine(screenLine);
        console.newLine();
    }
    reportError(console, log, reason);
    return 0;
}

// The name check's line on standard error: which name, and what is wrong with it.
int refuseNames(Console& console, const RunFiles& files, bool quiet)
{
    if (!quiet) {
        console.showLine("Dateinamen " + files.sourceName + " und " + files.targetName +
                         " nicht g\x81ltig!");
    }
    if (files.extraNames) {
        reportError(console, files.thirdName, "mehr als zwei Namen");
    } else if (files.targetMissing) {
        reportError(console, files.sourceName, "Ziel fehlt");
    } else {
        reportError(console, files.sourceName.size() < 2 ? files.sourceName : files.targetName,
                    "Name zu kurz");
    }
    return 0;
}

int refuseFiles(Console& console, const RunFiles& files, bool quiet, const Text& name,
                const Text& reason)
{
    if (!quiet) {
        console.showText("Dateie(n) ");
        console.showText(files.sourceName);
        console.showText(" nicht gefunden und/oder ");
        console.showText(files.targetName);
        console.showText(" nicht generierbar!");
        console.newLine();
    }
    reportError(console, name, reason);
    return 0;
}

}  // namespace

EndingRule ruleOf(RunEnd end) noexcept
{
    switch (end) {
        case RunEnd::normal: return {exitStatus::normal, false, false};
        case RunEnd::itemLimit:
        case RunEnd::textAfterEndMark:
        case RunEnd::unclosedQuote:
        // What was read before is converted and kept.
        case RunEnd::readError:
        case RunEnd::recordsMissing: return {exitStatus::sourceIncomplete, false, false};
        case RunEnd::noHeader:
        case RunEnd::utf16: return {exitStatus::noHeader, false, true};
        case RunEnd::usageRefused: return {exitStatus::usageError, true, true};
        case RunEnd::namesRefused:
        case RunEnd::logOutsideRule:
        case RunEnd::groupWithoutLetter:
        case RunEnd::ediUnreadable:
        case RunEnd::notEdiLog:
        case RunEnd::ediWithoutDate:
        case RunEnd::dataFileExists:
        case RunEnd::dataFileIsDirectory:
        case RunEnd::dataFileWritten: return {exitStatus::fileMessage, false, true};
        // Going on would only run empty passes.
        case RunEnd::fileRefused: return {exitStatus::fileMessage, true, true};
        case RunEnd::writeFailure: return {exitStatus::writeFailure, false, true};
        case RunEnd::outOfMemory:
        case RunEnd::internalError: return {exitStatus::internalError, true, true};
        // After a stop nothing more is shown.
        case RunEnd::keyboardClosed: return {exitStatus::keyboardClosed, true, true};
        case RunEnd::screenGone: return {exitStatus::outputFailed, true, true};
        case RunEnd::stoppedBySignal: return {exitStatus::bySignal(stopSignal()), true, true};
    }
    return {exitStatus::internalError, true, true};
}

RunEnd endingOfStop(int status) noexcept
{
    switch (status) {
        case exitStatus::keyboardClosed: return RunEnd::keyboardClosed;
        case exitStatus::outputFailed: return RunEnd::screenGone;
        default: return RunEnd::stoppedBySignal;
    }
}

int tellEnding(Console& console, RunEnd end, const RunFiles& files, bool quiet, int error,
               std::string_view detail)
{
    const Text& source = files.sourceName;
    const Text& target = files.targetName;
    const Text items = std::to_string(maxItems);
    switch (end) {
        case RunEnd::normal: return 0;
        case RunEnd::itemLimit:
            return tell(
                console,
                "Fehler: mehr als " + items + " Eintr\x84ge, Rest von " + source + " nicht gelesen",
                source, "mehr als " + items + " Eintr\x84ge, Rest nicht gelesen");
        case RunEnd::textAfterEndMark: {
            const Text hidden = "Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen";
            return tell(console, "Fehler: " + hidden, source, hidden);
        }
        case RunEnd::unclosedQuote:
            return tell(console,
                        "Fehler: schlie\341endes \" fehlt, Rest der Datei als ein Eintrag gelesen",
                        source, "\" ohne schlie\341endes, Rest der Datei als ein Eintrag gelesen");
        case RunEnd::readError:
            // A broken medium gives the same error again and again: reading stops.
            return tell(
                console, "Fehler: Lesefehler in " + source + ", Rest der Datei nicht gelesen",
                source,
                (error != 0 ? errorReason(error) : Text("Lesefehler")) + ", Rest nicht gelesen");
        case RunEnd::recordsMissing:
            // The EDI conversion has shown the line; detail holds its words.
            reportError(console, source, Text(detail));
            return 0;
        case RunEnd::noHeader:
            return tell(console, "Fehler: keine Kopfzeile gefunden, nichts konvertiert", source,
                        "keine Kopfzeile gefunden");
        case RunEnd::utf16:
            return tell(console,
                        "Fehler: " + source +
                            " ist UTF-16-Text, bitte als CP437 speichern (iconv -f " +
                            Text(detail) + " -t CP437)",
                        source, "UTF-16-Text, nichts konvertiert");
        // The command line's own line is made by its parser and written by main.
        case RunEnd::usageRefused: return 0;
        case RunEnd::namesRefused: return refuseNames(console, files, quiet);
        case RunEnd::fileRefused:
            return refuseFiles(console, files, quiet, source, errorReason(error));
        case RunEnd::logOutsideRule:
            return refuseLog(
                console, quiet,
                source + " folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert", source,
                "Name nicht nach der Regel ddmmyyww.log");
        case RunEnd::groupWithoutLetter:
            return refuseLog(
                console, quiet,
                source + ": " + Text(detail) + " ohne Zorvik-Buchstaben, nicht konvertiert (-g)",
                source, Text(detail) + " ohne Zorvik-Buchstaben (-g gibt ihn an)");
        case RunEnd::ediUnreadable:
            return refuseLog(console, quiet,
                             source + " nicht lesbar (" + Text(detail) + "), nicht konvertiert",
                             source, Text(detail));
        case RunEnd::notEdiLog:
            return refuseLog(console, quiet,
                             source + " ist kein EDI-Log ([REG1TEST; fehlt), nicht konvertiert",
                             source, "kein EDI-Log ([REG1TEST; fehlt)");
        case RunEnd::ediWithoutDate:
            return refuseLog(console, quiet, source + ": kein g\201ltiges TDate, nicht konvertiert",
                             source, "kein g\201ltiges TDate, Name der Zorvikdatei unbekannt");
        case RunEnd::dataFileExists:
            return refuseLog(
                console, quiet,
                target + " gibt es schon, " + source + " nicht konvertiert (-f ersetzt es)", source,
                target + " gibt es schon, nicht konvertiert (-f ersetzt es)");
        case RunEnd::dataFileIsDirectory:
            return refuseLog(console, quiet,
                             target + " ist ein Verzeichnis, " + source + " nicht konvertiert",
                             source, target + " ist ein Verzeichnis, nicht konvertiert");
        case RunEnd::dataFileWritten:
            return refuseLog(
                console, quiet,
                target + " in diesem Lauf schon geschrieben, " + source + " nicht konvertiert",
                source, target + " in diesem Lauf schon geschrieben, nicht konvertiert");
        case RunEnd::writeFailure:
            return tellTargetWriteFailure(console, target, TargetFate::partlyWritten, error);
        case RunEnd::outOfMemory: tellOutOfMemory(); return 0;
        case RunEnd::internalError: reportError(console, "interner Fehler", Text(detail)); return 0;
        case RunEnd::keyboardClosed:
            reportError(console, "Standardeingabe", "zu Ende, Programm abgebrochen");
            return 0;
        case RunEnd::screenGone: reportOutputFailure(error); return 0;
        case RunEnd::stoppedBySignal: return 0;
    }
    return 0;
}

RunEnd handleFailure(const Failure& failure, const RunFiles& files, Console& console, bool quiet)
{
    switch (failure.kind()) {
        // Any failure to name or open either file gets the file message.
        case FailureKind::badName:
        case FailureKind::opening:
        case FailureKind::locked:
        case FailureKind::keptIntact:
            (void)refuseFiles(console, files, quiet, failure.file(), refusalReason(failure, files));
            return RunEnd::fileRefused;
        case FailureKind::writing:
            (void)tellEnding(console, RunEnd::writeFailure, files, quiet, failure.error());
            return RunEnd::writeFailure;
        // The dialogue goes on without the directory it could not show.
        case FailureKind::listing:
        case FailureKind::currentDirectory: break;
    }
    return RunEnd::normal;
}

namespace {

// What a target that the run does not keep holds now.
Text fateWords(TargetFate fate)
{
    switch (fate) {
        case TargetFate::oldContentKept: return "nicht geschrieben, der alte Inhalt bleibt";
        case TargetFate::notCreated: return "nicht angelegt";
        case TargetFate::partlyWritten: break;
    }
    return "nicht vollst\x84ndig geschrieben";
}

}  // namespace

int tellTargetWriteFailure(Console& console, const Text& targetName, TargetFate fate, int error)
{
    const Text reason = writeReason(error);
    const Text told = fateWords(fate) + " (" + reason + ")";
    return tell(console, "Fehler: " + targetName + " " + told, targetName,
                fate == TargetFate::partlyWritten ? reason : told);
}

void tellStoppedConversion(Console& console, const Text& targetName, TargetFate fate)
{
    reportError(console, targetName, fateWords(fate) + " (Programm abgebrochen)");
}

void tellOutOfMemory() noexcept
{
    static constexpr char line[] = "meridox: interner Fehler: kein Speicher mehr\n";
    (void)!::write(STDERR_FILENO, line, sizeof line - 1);
}

}  // namespace meridox
