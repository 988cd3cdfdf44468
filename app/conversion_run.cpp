#include "app/conversion_run.hpp"

#include <cstddef>
#include <vector>

#include "app/error_trap.hpp"
#include "common/console.hpp"
#include "common/source_file.hpp"
#include "common/target_file.hpp"
#include "common/text_operations.hpp"
#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"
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
        writeTargetHeader(target, state.scoringGroupLetter, state.ownCall, state.ownLocator);
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::writing, state, console);
    }
}

// Records wait in the target's queue for a few contacts and then go out one
// after another, each in a write of its own. Until they are written the
// console keeps everything shown after the first waiting record, so that a
// failed write takes back what the program shows only after that record.
class RecordQueue {
public:
    RecordQueue(Console& console, TargetFile& target, RunState& state)
        : console_(console), target_(target), state_(state)
    {
        marks_.reserve(mostWaiting);
    }

    // record has just been shown.
    void add(const Text& record)
    {
        target_.queueLine(record);
        const Console::Mark shown = console_.mark();
        if (marks_.empty()) {
            console_.keepFrom(shown);
        }
        marks_.push_back(shown);
    }

    // When enough wait, or the console would flush.
    void writeIfDue()
    {
        if (marks_.size() >= mostWaiting || (!marks_.empty() && console_.full())) {
            write();
        }
    }

    // On a failure the console goes back to just after the failed record,
    // where the failure is then handled.
    void write()
    {
        if (marks_.empty()) {
            return;
        }
        try {
            target_.writeQueued();
        } catch (const Failure& failure) {
            console_.takeBack(marks_[target_.failedLine()]);
            marks_.clear();
            console_.release();
            handleFailure(failure, FailureSite::writing, state_, console_);
            return;
        }
        marks_.clear();
        console_.release();
    }

private:
    static constexpr std::size_t mostWaiting = 16;
    Console& console_;
    TargetFile& target_;
    RunState& state_;
    std::vector<Console::Mark> marks_;
};

// What one contact leaves behind for the next: the buffers of its texts.
struct ContactBuffers {
    QsoLineResult qso;
    Text record;
};

void handOnQsoItem(Console& console, RecordQueue& records, RunState& state, ContactBuffers& buffers)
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
    if (showQsoRecord(console, qso.fields, buffers.record)) {
        records.add(buffers.record);
    }
}

// After the last allowed pass: say so when the source still holds items.
void reportCutSource(Console& console, SourceFile& source, RunState& state)
{
    try {
        (void)source.readItem();
    } catch (const Failure& failure) {
        if (failure.code() == failure::inputPastEnd) {
            return;
        }
    }
    showLine(console, "Fehler: mehr als 200000 Eintr\x84ge, Rest von " + state.sourceName +
                          " nicht gelesen");
    state.sourceIncomplete = true;
}

void readLoop(Console& console, SourceFile& source, TargetFile& target, RecordQueue& records,
              RunState& state)
{
    state.headerPhase = true;
    ContactBuffers buffers;
    for (state.passCounter = 1; state.passCounter <= maxItems; ++state.passCounter) {
        records.writeIfDue();
        try {
            state.lineText = source.readItemView();
        } catch (const Failure& failure) {
            handleFailure(failure, FailureSite::reading, state, console);
            if (state.endOfInput) {
                state.endOfInput = false;
                return;
            }
            continue;  // nothing to hand on in this pass
        }
        if (state.headerPhase) {
            handOnHeaderItem(console, target, state);
        }
        if (!state.headerPhase) {
            handOnQsoItem(console, records, state, buffers);
        }
    }
    records.write();
    reportCutSource(console, source, state);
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
    if (textLength(state.sourceName) < 2 || textLength(state.targetName) < 2) {
        showLine(console, "Dateinamen " + state.sourceName + " und " + state.targetName +
                              " nicht g\x81ltig!");
        return false;
    }

    SourceFile source;
    TargetFile target;
    RecordQueue records(console, target, state);
    source.setBeforeWait([&console, &records] {
        records.write();
        console.flush();
    });
    // The source first: a missing source must leave an existing target untouched.
    try {
        source.open(state.sourceName);
        target.open(state.targetName, &source);
    } catch (const Failure& failure) {
        handleFailure(failure, FailureSite::opening, state, console);
    }
    try {
        readLoop(console, source, target, records, state);
    } catch (...) {
        // A stop or an end of the program still writes what was converted.
        records.write();
        throw;
    }
    records.write();
    source.close();
    target.close();
    return true;
}

}  // namespace meridox
