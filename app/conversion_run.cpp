#include "app/conversion_run.hpp"

#include "app/error_trap.hpp"
#include "console/console.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"
#include "text/text_operations.hpp"
#include "writer/qso_record.hpp"
#include "writer/target_header.hpp"

namespace meridox {

namespace {

void handOnHeaderItem(Console& console, TargetFile& target, RunState& state)
{
    const HeaderRecognition header = recogniseHeaderLine(Text(state.lineText));
    if (!header.message.empty()) {
        showLine(console, header.message);
    }
    if (!header.recognised) {
        return;
    }
    state.ownCall = header.ownCall;
    state.ownLocator = header.ownLocator;
    state.headerPhase = false;
    try {
        // Only now: a source without a header leaves an existing target as it was.
        target.cutToEmpty();
        writeTargetHeader(target, state.scoringGroupLetter, state.ownCall, state.ownLocator);
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::writing, state, console);
    }
}

// What one contact leaves behind for the next: the buffers of its texts.
struct ContactBuffers {
    QsoLineResult qso;
    RecordLine record;
};

void handOnQsoItem(Console& console, TargetFile& target, RunState& state, ContactBuffers& buffers)
{
    QsoLineResult& qso = buffers.qso;
    parseQsoLine(state.lineText, state.ownLocator, state.distance, qso);
    if (!qso.recognised) {
        return;
    }
    showLine(console, state.lineText);
    if (!qso.complete) {
        showLine(console, qso.message);
        return;
    }
    try {
        if (writeQsoRecord(console, target, qso.fields, buffers.record) &&
            !qso.locatorMessage.empty()) {
            showLine(console, qso.locatorMessage);
        }
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::writing, state, console);
    }
}

// Said right before the end message, when the end mark hid text.
void reportEndMark(Console& console, const SourceFile& source, RunState& state)
{
    if (source.endReason() == SourceEnd::textAfterEndMark) {
        showLine(console, "Fehler: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen");
        state.sourceIncomplete = true;
    }
}

// After the last allowed pass: say so when the source still holds items.
void reportCutSource(Console& console, SourceFile& source, RunState& state)
{
    try {
        (void)source.readItem();
    } catch (const Failure& failure) {
        if (failure.code() == failure::inputPastEnd) {
            reportEndMark(console, source, state);
            return;
        }
    }
    showLine(console, "Fehler: mehr als 200000 Eintr\x84ge, Rest von " + state.sourceName +
                          " nicht gelesen");
    state.sourceIncomplete = true;
}

void reportSpannedItem(Console& console, const SourceFile& source, RunState& state)
{
    if (!source.itemSpannedLines()) {
        return;
    }
    if (source.itemUnclosed()) {
        showLine(console,
                 "Fehler: schlie\341endes \" fehlt, Rest der Datei als ein Eintrag gelesen");
        state.sourceIncomplete = true;
        return;
    }
    showLine(console, "Fehler: Zeilen bis zum schlie\341enden \" als ein Eintrag gelesen");
}

// False when the source turned out to be UTF-16 text, which is refused whole.
bool readLoop(Console& console, SourceFile& source, TargetFile& target, RunState& state)
{
    state.headerPhase = true;
    ContactBuffers buffers;
    for (state.passCounter = 1; state.passCounter <= maxItems; ++state.passCounter) {
        try {
            state.lineText = source.readItemView();
        } catch (const Failure& failure) {
            if (source.endReason() == SourceEnd::utf16) {
                showLine(console, "Fehler: " + state.sourceName +
                                      " ist UTF-16-Text, bitte als CP437 speichern"
                                      " (iconv -t CP437)");
                return false;
            }
            if (failure.code() == failure::inputPastEnd) {
                reportEndMark(console, source, state);
            }
            handleFailure(failure, FailureSite::reading, state, console);
            if (state.endOfInput) {
                state.endOfInput = false;
                return true;
            }
            continue;  // nothing to hand on in this pass
        }
        reportSpannedItem(console, source, state);
        if (state.headerPhase) {
            handOnHeaderItem(console, target, state);
        }
        if (!state.headerPhase) {
            handOnQsoItem(console, target, state, buffers);
        }
    }
    reportCutSource(console, source, state);
    return true;
}

}  // namespace

bool convertFiles(Console& console, RunState& state)
{
    state.ownLocator.clear();
    state.distance = DistanceState{};

    if (state.runMode == RunMode::dialogue) {
        state.sourceName = state.dirPrefix + state.sourceBase;
        state.targetName = state.dirPrefix + state.targetBase;
    }
    if (textLength(state.sourceName) < 2 || textLength(state.targetName) < 2 || state.extraNames) {
        showLine(console, "Dateinamen " + state.sourceName + " und " + state.targetName +
                              " nicht g\x81ltig!");
        return false;
    }

    // A name is never cut: what the system cannot take whole is refused
    // before either file is opened.
    if (!isWholeName(state.sourceName) || !isWholeName(state.targetName)) {
        handleFailure(Failure(failure::badFileName), FailureSite::opening, state, console);
    }

    SourceFile source;
    TargetFile target;
    // What was shown reaches the screen before the program waits for more input.
    source.setBeforeWait([&console] { console.flush(); });
    // The source first: a missing source must leave an existing target untouched.
    try {
        source.open(state.sourceName);
        target.open(state.targetName, &source);
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::opening, state, console);
    }
    try {
        if (readLoop(console, source, target, state) && state.headerPhase) {
            showLine(console, "Fehler: keine Kopfzeile gefunden, nichts konvertiert");
        }
    } catch (...) {
        // A stop before the header: nothing converted, nothing left behind.
        if (state.headerPhase) {
            target.removeIfCreated();
        }
        throw;
    }
    if (state.headerPhase) {
        target.removeIfCreated();
    }
    source.close();
    target.close();
    return true;
}

}  // namespace meridox
