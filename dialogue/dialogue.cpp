#include "dialogue/dialogue.hpp"

#include <cerrno>
#include <functional>
#include <optional>

#include "console/console.hpp"
#include "convert/log_naming.hpp"
#include "dialogue/file_listing.hpp"
#include "endings/error_trap.hpp"
#include "files/error_reason.hpp"
#include "files/file_identity.hpp"
#include "files/log_guard.hpp"
#include "process/platform.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// Only the first item of an answer counts, as in the source log. An answer
// with a character that code page 437 has no form for would name something
// else than was typed: the whole question is asked again, its lead included.
Text ask(Console& console, const Text& prompt, const std::function<void()>& showLead = {})
{
    for (;;) {
        if (showLead) {
            showLead();
        }
        bool withoutForm = false;
        const Text answer = console.askLine(prompt, &withoutForm);
        if (!withoutForm) {
            return firstItemOf(answer);
        }
        console.showLine("Zeichen ohne Codepage-437-Form in der Eingabe, bitte neu eingeben");
    }
}

bool endsInSeparator(const Text& name)
{
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace

Text firstItemOf(const Text& answer)
{
    std::size_t start = 0;
    while (start < answer.size() && isItemLead(answer[start])) {
        ++start;
    }
    if (start < answer.size() && answer[start] == '"') {
        const std::size_t close = answer.find('"', start + 1);
        return answer.substr(start + 1, close == Text::npos ? Text::npos : close - start - 1);
    }
    const std::size_t comma = answer.find(',', start);
    return answer.substr(start, comma == Text::npos ? Text::npos : comma - start);
}

namespace {

// The directory, asked again until its listing finds a log; one that does not
// exist is asked for again, one that exists but cannot be listed is reported
// with its cause and taken as given. A directory named without its final "/"
// is that directory, not the start of names in the one above. An empty answer
// is the current directory, and once that has shown no log, it ends the
// dialogue: the way out of a directory without logs.
std::optional<Text> askDirectory(Console& console)
{
    const RunFiles noFiles;
    bool currentWithoutLogs = false;
    const auto showLead = [&console, &noFiles] {
        console.showText("Pfad angeben z.B.: ");
        try {
            console.showText(currentDirectory());
        } catch (const Failure& failure) {
            (void)handleFailure(failure, noFiles, console);
        }
    };
    for (;;) {
        Text dirPrefix = ask(console, "/ ", showLead);
        const bool current = dirPrefix.empty();
        if (current && currentWithoutLogs) {
            return std::nullopt;
        }
        if (current) {
            try {
                dirPrefix = currentDirectory() + "/";
            } catch (const Failure& failure) {
                (void)handleFailure(failure, noFiles, console);
            }
        } else if (!endsInSeparator(dirPrefix) && isDirectory(dirPrefix)) {
            dirPrefix += '/';
        }
        try {
            if (listFiles(console, dirPrefix + "*.log", {"*.edi"})) {
                return dirPrefix;
            }
            console.showLine("Keine Datei " + dirPrefix + "*.log gefunden");
        } catch (const Failure& failure) {
            if (failure.error() != ENOENT && failure.error() != ENOTDIR) {
                tellUnreadableDirectory(console, dirPrefix, failure.error());
                return dirPrefix;
            }
            console.showLine("Verzeichnis " + dirPrefix + " nicht gefunden");
        }
        currentWithoutLogs = currentWithoutLogs || current;
    }
}

}  // namespace

std::variant<RunFiles, RunEnd> askFileNames(Console& console)
{
    RunFiles files;
    const std::optional<Text> directory = askDirectory(console);
    if (!directory) {
        return RunEnd::normal;
    }
    const Text& dirPrefix = *directory;
    // A source that is not there is asked for again, before the target.
    for (;;) {
        const Text source = ask(console, "Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ");
        if (source.empty()) {
            return RunEnd::normal;
        }
        // An EDI log is named with its extension.
        files.shownSource = isEdiName(source) ? source : withExtension(source, ".LOG");
        files.sourceName = dirPrefix + files.shownSource;
        // A link that leads nowhere is as missing as no name at all.
        int missing = whyNoFileToRead(files.sourceName);
        // The listing shows EDI logs too: one typed without its extension.
        if (missing != 0 && !isEdiName(source) &&
            whyNoFileToRead(dirPrefix + source + ".edi") == 0) {
            files.shownSource = source + ".edi";
            files.sourceName = dirPrefix + files.shownSource;
            missing = 0;
        }
        if (missing == 0) {
            break;
        }
        console.showLine(files.sourceName + (missing == ENOENT || missing == ENOTDIR
                                                 ? Text(" nicht gefunden")
                                                 : " nicht lesbar (" + errorReason(missing) + ")"));
    }
    const Text target = ask(console, "Zorvikdateinamen (Ziel, ohne .DAT; z.B.   'ZV900701') ");
    if (target.empty()) {
        return RunEnd::normal;
    }
    files.shownTarget = withExtension(target, ".DAT");
    files.targetName = dirPrefix + files.shownTarget;
    return files;
}

ScoringGroup scoringGroupFromAnswer(const Text& answer)
{
    // The first character decides; an empty answer has none.
    const std::optional<ScoringGroup> group =
        answer.empty() ? std::nullopt : ScoringGroup::ofLetter(answer.front());
    return group.value_or(ScoringGroup::fallback());
}

Text askScoringGroup(Console& console)
{
    static const Text table[] = {
        "Wertungsgruppe A-N f\x81r Zorvik eingeben; SO=Single OP, MO=Multi OP",
        "",
        "  Zorvik        DARC     Zorvik        DARC",
        "                SO/MO                  SO/MO",
        "  A:  50 MHz             H: 2,3 GHz -> 07/08   ",
        "  B:  70 MHz             I: 3,4 GHz -> 09/10   ",
        "  C: 144 MHz -> 01/02    J: 5,7 GHz -> 11/12   ",
        "  D: 220 MHz             K:  10 GHz -> 13/14   ",
        "  E: 432 MHz -> 03/04    L:  24 GHz -> 15/16   ",
        "  F: 902 MHz             M:  47 GHz -> 17/18   ",
        "  G: 1,3 GHz -> 05/06    N:  76 GHz -> 19/20   ",
        "",
    };
    for (const auto& line : table) {
        console.showLine(line);
    }
    return ask(console, "");
}

}  // namespace meridox
