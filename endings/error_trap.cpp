#include "endings/error_trap.hpp"

#include <cerrno>
#include <string>

#include "console/console.hpp"
#include "convert/item_limit.hpp"
#include "endings/before_console.hpp"
#include "endings/error_report.hpp"
#include "endings/exit_status.hpp"
#include "endings/output_failure.hpp"
#include "files/error_reason.hpp"
#include "files/file_names.hpp"
#include "text/text_operations.hpp"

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

template <typename Detail>
const Detail& detailOf(const Ending& end)
{
    static const Detail none{};
    const Detail* detail = std::get_if<Detail>(&end.detail);
    return detail != nullptr ? *detail : none;
}

Text recordCountWords(const RecordCount& count)
{
    return count.declared + " QSO-Zeilen angegeben, " + std::to_string(count.found) + " gefunden";
}

Text unreadFormWords(UnreadForm form)
{
    switch (form) {
        case UnreadForm::adx: return "ADX (ADIF als XML)";
        case UnreadForm::cabrillo: return "ein Cabrillo-Log";
    }
    return {};
}

// C: 11, E: 1
Text groupCountWords(const GroupCounts& groups)
{
    Text words;
    for (std::size_t slot = 0; slot < groups.contacts.size(); ++slot) {
        if (groups.contacts[slot] > 0) {
            words += (words.empty() ? "" : ", ") + Text(1, static_cast<char>('A' + slot)) + ": " +
                     std::to_string(groups.contacts[slot]);
        }
    }
    return words;
}

// What gave no scoring-group letter: a column log's DARC group, an EDI log's PBand.
Text groupWords(const Ending& end)
{
    if (const auto* group = std::get_if<DarcGroup>(&end.detail)) {
        return "Wertungsgruppe " + twoDigitText(group->number);
    }
    const LogBand& band = detailOf<LogBand>(end);
    return band.band ? "PBand " + *band.band : Text("PBand fehlt,");
}

Text lookWords(const Ending& end)
{
    if (end.error != 0) {
        return errorReason(end.error);
    }
    return detailOf<LookFailure>(end) == LookFailure::badName ? Text("Name nicht verwendbar")
                                                              : Text("keine gew\224hnliche Datei");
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
        reportError(console, isTooShortName(files.sourceName) ? files.sourceName : files.targetName,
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
    // {exit status, breaks the run off, keeps its target}
    switch (end) {
        case RunEnd::normal: return {exitStatus::normal, false, true};
        // The source not read whole: what was read before is converted and kept.
        case RunEnd::itemLimit:
        case RunEnd::textAfterEndMark:
        case RunEnd::unclosedQuote:
        case RunEnd::recordsMissing:
        case RunEnd::sourceCutShort: return {exitStatus::sourceIncomplete, false, true};
        // A broken medium gives the same error again and again: reading stops.
        case RunEnd::readError: return {exitStatus::sourceIncomplete, true, true};
        case RunEnd::noHeader:
        case RunEnd::utf16:
        case RunEnd::unreadForm: return {exitStatus::noHeader, false, false};
        case RunEnd::usageRefused: return {exitStatus::usageError, false, false};
        case RunEnd::namesRefused:
        case RunEnd::fileRefused:
        case RunEnd::logOutsideRule:
        case RunEnd::groupWithoutLetter:
        case RunEnd::logUnreadable:
        case RunEnd::notInNamedForm:
        case RunEnd::withoutNamingDate:
        case RunEnd::dataFileExists:
        case RunEnd::dataFileIsDirectory:
        case RunEnd::dataFileWritten:
        case RunEnd::severalGroups: return {exitStatus::fileMessage, false, false};
        // The target is not whole, whatever came before: its status says so.
        case RunEnd::writeFailure: return {exitStatus::writeFailure, true, false};
        case RunEnd::outOfMemory:
        case RunEnd::internalError: return {exitStatus::internalError, false, false};
        case RunEnd::keyboardClosed: return {exitStatus::keyboardClosed, false, false};
        case RunEnd::screenGone: return {exitStatus::outputFailed, false, false};
        // Plus the signal's number, as a shell reports a process it ended.
        case RunEnd::stoppedBySignal: return {exitStatus::bySignal(0), false, false};
    }
    return {exitStatus::internalError, false, false};
}

int exitStatusOf(const Ending& end) noexcept
{
    const int status = ruleOf(end.kind).exitStatus;
    return end.kind == RunEnd::stoppedBySignal ? status + detailOf<StopSignal>(end).number : status;
}

RunEnd prevailing(RunEnd kept, RunEnd later, Within within) noexcept
{
    if (kept == RunEnd::normal || (within == Within::oneRun && ruleOf(later).breaksOff)) {
        return later;
    }
    return kept;
}

bool keepsTarget(RunEnd end, bool headerWritten) noexcept
{
    return headerWritten && ruleOf(end).keepsTarget;
}

Ending endingOfStop(StopCause cause, int signalNumber) noexcept
{
    switch (cause) {
        case StopCause::keyboardClosed: return {RunEnd::keyboardClosed};
        case StopCause::screenGone: return {RunEnd::screenGone};
        case StopCause::none:
        case StopCause::signal: break;
    }
    return {RunEnd::stoppedBySignal, 0, StopSignal{signalNumber}};
}

int tellEnding(Console& console, const Ending& end, const RunFiles& files, bool quiet)
{
    const Text& source = files.sourceName;
    const Text& target = files.targetName;
    const Text items = std::to_string(maxItems);
    switch (end.kind) {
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
            return tell(console,
                        "Fehler: Lesefehler in " + source + ", Rest der Datei nicht gelesen",
                        source,
                        (end.error != 0 ? errorReason(end.error) : Text("Lesefehler")) +
                            ", Rest nicht gelesen");
        case RunEnd::recordsMissing:
            // The EDI conversion has shown its line among its own.
            reportError(console, source, recordCountWords(detailOf<RecordCount>(end)));
            return 0;
        case RunEnd::sourceCutShort:
            // The format has shown its line among its own.
            reportError(console, source, "endet mitten in einem Datensatz, scheint abgeschnitten");
            return 0;
        case RunEnd::unreadForm: {
            const Text form = unreadFormWords(detailOf<UnreadForm>(end));
            return tell(
                console,
                "Fehler: " + source + " ist " + form + ", nicht gelesen: bitte als ADI exportieren",
                source, form + ", nichts konvertiert (als ADIF exportieren)");
        }
        case RunEnd::severalGroups: {
            const Text groups = groupCountWords(detailOf<GroupCounts>(end));
            return tell(console,
                        "Fehler: " + source + ": mehrere Wertungsgruppen (" + groups +
                            "), -g w\204hlt eine",
                        source, "mehrere Wertungsgruppen (" + groups + "), nichts konvertiert");
        }
        case RunEnd::noHeader:
            return tell(console, "Fehler: keine Kopfzeile gefunden, nichts konvertiert", source,
                        "keine Kopfzeile gefunden");
        case RunEnd::utf16: {
            // UTF-16 or UTF-32, as the name for iconv begins.
            const Text& iconvName = detailOf<Utf16Form>(end).iconvName;
            const Text form = iconvName.substr(0, 6);
            return tell(console,
                        "Fehler: " + source + " ist " + form +
                            "-Text, bitte als CP437 speichern (iconv -f " + iconvName +
                            " -t CP437)",
                        source, form + "-Text, nichts konvertiert");
        }
        // Its line is the parser's, written before the console exists.
        case RunEnd::usageRefused: return 0;
        case RunEnd::namesRefused: return refuseNames(console, files, quiet);
        case RunEnd::fileRefused: {
            if (const auto* failure = std::get_if<Failure>(&end.detail)) {
                return refuseFiles(console, files, quiet, failure->file(),
                                   refusalReason(*failure, files));
            }
            return refuseFiles(console, files, quiet, source, errorReason(end.error));
        }
        case RunEnd::logOutsideRule:
            return refuseLog(
                console, quiet,
                source + " folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert", source,
                "Name nicht nach der Regel ddmmyyww.log");
        case RunEnd::groupWithoutLetter: {
            if (std::holds_alternative<NoGroupNamed>(end.detail)) {
                return refuseLog(console, quiet,
                                 source + " nennt keine Wertungsgruppe, nicht konvertiert (-g)",
                                 source, "nennt keine Wertungsgruppe (-g gibt sie an)");
            }
            const Text group = groupWords(end);
            return refuseLog(
                console, quiet,
                source + ": " + group + " ohne Zorvik-Buchstaben, nicht konvertiert (-g)", source,
                group + " ohne Zorvik-Buchstaben (-g gibt ihn an)");
        }
        case RunEnd::logUnreadable: {
            const Text reason = lookWords(end);
            return refuseLog(console, quiet,
                             source + " nicht lesbar (" + reason + "), nicht konvertiert", source,
                             reason);
        }
        case RunEnd::notInNamedForm:
            return refuseLog(console, quiet,
                             source + " ist kein EDI-Log ([REG1TEST; fehlt), nicht konvertiert",
                             source, "kein EDI-Log ([REG1TEST; fehlt)");
        case RunEnd::withoutNamingDate:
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
        case RunEnd::writeFailure: {
            // What the target holds now; a failure told without it left the
            // file cut short.
            const TargetFate* fate = std::get_if<TargetFate>(&end.detail);
            return tellTargetWriteFailure(
                console, target, fate != nullptr ? *fate : TargetFate::partlyWritten, end.error);
        }
        case RunEnd::outOfMemory: tellOutOfMemory(); return 0;
        case RunEnd::internalError:
            reportError(console, "interner Fehler", detailOf<InternalFault>(end).what);
            return 0;
        case RunEnd::keyboardClosed:
            reportError(console, "Standardeingabe", "zu Ende, Programm abgebrochen");
            return 0;
        case RunEnd::screenGone: reportOutputFailure(end.error); return 0;
        case RunEnd::stoppedBySignal: return 0;
    }
    return 0;
}

RunEnd tellRefusedLog(Console& console, const Ending& end, const RunFiles& files, bool quiet)
{
    // A refusal's own line has its empty line; a "Fehler: " line has none.
    if (tellEnding(console, end, files, quiet) > 0 && !quiet) {
        console.newLine();
    }
    return end.kind;
}

Ending endingOfOwnGroup(const OwnGroup& own)
{
    switch (own.missing) {
        case OwnGroup::Missing::darcGroup:
            return {RunEnd::groupWithoutLetter, 0, DarcGroup{own.darcGroup}};
        case OwnGroup::Missing::band: return {RunEnd::groupWithoutLetter, 0, LogBand{own.band}};
        case OwnGroup::Missing::oneGroup:
            return {RunEnd::severalGroups, 0, GroupCounts{own.counts}};
        case OwnGroup::Missing::none:
        case OwnGroup::Missing::anyGroup: break;
    }
    return {RunEnd::groupWithoutLetter, 0, NoGroupNamed{}};
}

RunEnd handleFailure(const Failure& failure, const RunFiles& files, Console& console, bool quiet)
{
    switch (failure.kind()) {
        // Any failure to name or open either file gets the file message.
        case FailureKind::badName:
        case FailureKind::opening:
        case FailureKind::creating:
        case FailureKind::locked:
        case FailureKind::keptIntact:
            tellEnding(console, {RunEnd::fileRefused, failure.error(), failure}, files, quiet);
            return RunEnd::fileRefused;
        case FailureKind::writing:
            tellEnding(console, {RunEnd::writeFailure, failure.error()}, files, quiet);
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

void tellSourceEnd(Console& console, const RunFiles& files)
{
    console.showLine("Datei " + files.shownSource + " zu Ende");
}

int tellTooLongItem(Console& console)
{
    console.showLine("Fehler: Eintrag mit mehr als " + std::to_string(maxTextLength) +
                     " Zeichen \201bersprungen");
    return 1;
}

void tellUnreadableDirectory(Console& console, const Text& directory, int error)
{
    const Text reason = "nicht lesbar (" + errorReason(error) + ")";
    console.showLine(Text("Verzeichnis ").append(directory).append(" ").append(reason));
    reportError(console, directory, "Verzeichnis " + reason);
}

}  // namespace meridox
