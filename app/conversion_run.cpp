#include "app/conversion_run.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "app/conversion.hpp"
#include "app/error_trap.hpp"
#include "app/summary_line.hpp"
#include "console/console.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "process/stop_request.hpp"
#include "text/text_operations.hpp"
#include "writer/target_header.hpp"

namespace meridox {

namespace {

// The file first, so that the screen may lag the file but never run ahead of
// it; a record that cannot be written is still shown before its failure.
void writeQsoRecord(Console& console, TargetFile& target, std::string_view record, bool shown)
{
    try {
        target.writeLine(record);
    } catch (const Failure&) {
        if (shown) {
            console.showLine(record);
        }
        throw;
    }
    if (shown) {
        console.showLine(record);
    }
}

// Under -q an item shows only its "Fehler: " lines, and its echo before them.
bool hasMessage(const ItemOutcome& outcome)
{
    return std::any_of(outcome.begin(), outcome.end(), [](const OutcomeLine& line) {
        return line.kind == OutcomeLine::Kind::message;
    });
}

class ConversionLoop {
public:
    ConversionLoop(Console& console, const RunFiles& files, const Text& scoringGroupLetter,
                   ConversionStyle style, SourceFile& source, TargetFile& target)
        : console_(console),
          files_(files),
          scoringGroupLetter_(scoringGroupLetter),
          style_(style),
          source_(source),
          target_(target)
    {
    }

    // What the run has done so far, also for a run broken off by a stop.
    [[nodiscard]] const ConversionResult& result() const noexcept { return result_; }

    ConversionResult run()
    {
        for (long pass = 1; pass <= maxItems; ++pass) {
            const ReadResult read = source_.readItem();
            switch (read.kind) {
                case ReadResult::Kind::endOfSource: return atEnd(read);
                case ReadResult::Kind::readError:
                    end(RunEnd::readError, read.error);
                    return ending();
                case ReadResult::Kind::tooLong:
                    noteUnclosedQuote(read);
                    ++result_.messagesShown;
                    console_.showLine("Fehler: Eintrag mit mehr als " +
                                      std::to_string(maxTextLength) + " Zeichen \201bersprungen");
                    break;
                case ReadResult::Kind::item:
                    noteUnclosedQuote(read);
                    // An unclosed quote has had its line: the item is taken as it is.
                    if (!handOn(conversion_.take(read.item, read.spannedLines && !read.unclosed))) {
                        return ending();
                    }
                    break;
            }
        }
        // After the last allowed pass: said when the source still holds items.
        const ReadResult read = source_.readItem();
        if (read.kind == ReadResult::Kind::endOfSource) {
            noteEndMark(read);
        } else {
            end(RunEnd::itemLimit);
        }
        return ending();
    }

private:
    // Tells an ending and keeps it: the first that is not normal, unless a
    // later one breaks the run off.
    void end(RunEnd ending, int error = 0, std::string_view detail = {})
    {
        result_.messagesShown += tellEnding(console_, ending, files_, style_.quiet, error, detail);
        if (result_.end == RunEnd::normal || ending == RunEnd::writeFailure ||
            ending == RunEnd::readError) {
            result_.end = ending;
        }
    }

    ConversionResult atEnd(const ReadResult& read)
    {
        if (read.end == SourceEnd::utf16) {
            end(RunEnd::utf16, 0, source_.utf16Name());
            showSummary();
            return result_;
        }
        noteEndMark(read);
        if (!style_.quiet) {
            console_.showLine("Datei " + files_.sourceBase + " zu Ende");
        }
        return ending();
    }

    // Shows the lines of one item, the record written first; false when the
    // target cannot be written.
    bool handOn(const ItemOutcome& outcome)
    {
        const bool echoShown = !style_.quiet || hasMessage(outcome);
        try {
            for (const OutcomeLine& line : outcome) {
                switch (line.kind) {
                    case OutcomeLine::Kind::record:
                        writeQsoRecord(console_, target_, line.text, !style_.quiet);
                        ++result_.recordsWritten;
                        break;
                    case OutcomeLine::Kind::message:
                        ++result_.messagesShown;
                        console_.showLine(line.text);
                        break;
                    case OutcomeLine::Kind::echo:
                        if (echoShown) {
                            console_.showLine(line.text);
                        }
                        break;
                }
            }
            if (outcome.headerFound) {
                // Only now: a source without a header leaves an existing target as it was.
                result_.targetWritten = true;
                target_.cutToEmpty();
                writeTargetHeader(target_, scoringGroupLetter_, conversion_.ownCall(),
                                  conversion_.ownLocator());
            }
        } catch (const Failure& failure) {
            end(RunEnd::writeFailure, failure.error());
            return false;
        }
        return true;
    }

    // A quote that never closed took the rest of the file, whether or not
    // the item was short enough to take.
    void noteUnclosedQuote(const ReadResult& read)
    {
        if (read.unclosed) {
            end(RunEnd::unclosedQuote);
        }
    }

    // Said right before the end message, when the end mark hid text.
    void noteEndMark(const ReadResult& read)
    {
        if (read.end == SourceEnd::textAfterEndMark) {
            end(RunEnd::textAfterEndMark);
        }
    }

    // Wherever the read loop ends: still looking for the header is said and
    // counts as no success; the summary in every case.
    ConversionResult ending()
    {
        if (conversion_.headerPhase()) {
            end(RunEnd::noHeader);
        }
        showSummary();
        return result_;
    }

    void showSummary()
    {
        const Text summary = summaryLine(result_.recordsWritten, result_.messagesShown);
        console_.showLine(style_.namedSummary ? files_.sourceName + ": " + summary : summary);
    }

    Console& console_;
    const RunFiles& files_;
    const Text& scoringGroupLetter_;
    ConversionStyle style_;
    SourceFile& source_;
    TargetFile& target_;
    Conversion conversion_;
    ConversionResult result_;
};

}  // namespace

ConversionResult convertFiles(Console& console, const RunFiles& files,
                              const Text& scoringGroupLetter, ConversionStyle style)
{
    const bool quiet = style.quiet;
    if (textLength(files.sourceName) < 2 || textLength(files.targetName) < 2 || files.extraNames) {
        (void)tellEnding(console, RunEnd::namesRefused, files, quiet);
        return {0, 0, RunEnd::namesRefused};
    }
    // A name is never cut: what the system cannot take whole is refused
    // before either file is opened.
    for (const Text* name : {&files.sourceName, &files.targetName}) {
        if (!isWholeName(*name)) {
            return {0, 0,
                    handleFailure(Failure(FailureKind::badName, *name), files, console, quiet)};
        }
    }

    SourceFile source;
    TargetFile target;
    // What was shown reaches the screen before the program waits for more input.
    source.setBeforeWait([&console] { console.flush(); });
    // The source first: a missing source must leave an existing target untouched.
    try {
        source.open(files.sourceName);
        target.open(files.targetName, &source);
    } catch (const Failure& failure) {
        return {0, 0, handleFailure(failure, files, console, quiet)};
    }
    ConversionLoop loop(console, files, scoringGroupLetter, style, source, target);
    // A target of this run's own without a record goes again when the run
    // failed, or when it never got its header.
    const auto leaveTarget = [&target, &loop](RunEnd end) {
        const ConversionResult& result = loop.result();
        if ((!result.targetWritten || ruleOf(end).removesUnfinishedTarget) &&
            result.recordsWritten == 0) {
            target.removeIfCreated();
        }
    };
    try {
        const ConversionResult result = loop.run();
        leaveTarget(result.end);
        return result;
    } catch (const StopRequested& stop) {
        leaveTarget(endingOfStop(stop.exitStatus()));
        if (loop.result().recordsWritten > 0) {
            tellStoppedConversion(console, files.targetName);
        }
        throw;
    } catch (const std::bad_alloc&) {
        // The program ends: main tells it.
        leaveTarget(RunEnd::outOfMemory);
        throw;
    }
}

}  // namespace meridox
