#include "app/dialogue.hpp"

#include "app/error_trap.hpp"
#include "console/console.hpp"
#include "files/directory_listing.hpp"
#include "process/platform.hpp"
#include "text/text_operations.hpp"

namespace meridox {

bool askFileNames(Console& console, RunState& state)
{
    console.showText("Pfad angeben z.B.: ");
    try {
        console.showText(currentDirectory());
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::other, state, console);
    }
    const Text directory = console.askLine("/ ");
    if (directory.empty()) {
        try {
            state.dirPrefix = currentDirectory() + "/";
        } catch (const Failure& failure) {
            handleFailure(failure, FailureSite::other, state, console);
        }
    } else {
        state.dirPrefix = directory;
    }

    try {
        listFiles(console, state.dirPrefix + "*.log");
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::listing, state, console);
    }

    const Text source = console.askLine("Zu Lesende Datei (Quelle, ohne .LOG; z.B. '01079001') ");
    if (source.empty()) {
        return false;
    }
    state.sourceBase = source + ".LOG";
    const Text target = console.askLine("Zorvikdateinamen (Ziel, ohne .DAT; z.B.   'ZV900701') ");
    if (target.empty()) {
        return false;
    }
    state.targetBase = target + ".DAT";
    return true;
}

Text scoringGroupFromAnswer(const Text& answer)
{
    // The first character decides; an empty answer has none, and its test
    // fails over to the default.
    const Text letter = upperCase(leftPart(answer, 1));
    if (letter.empty()) {
        return "C";
    }
    const int code = charCode(letter);
    return (code < 'A' || code > 'N') ? Text("C") : letter;
}

void askScoringGroup(Console& console, RunState& state)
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
        showLine(console, line);
    }
    state.scoringGroupLetter = scoringGroupFromAnswer(console.askLine(""));
}

}  // namespace meridox
