#include "app/conversion_run.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "endings/error_trap.hpp"
#include "endings/summary_line.hpp"
#include "console/console.hpp"
#include "convert/conversion.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "process/exit_status.hpp"
#include "process/stop_request.hpp"
#include "reader/edi_lines.hpp"
#include "writer/target_header.hpp"

namespace meridox {

namespace {

void showOutcomeLine(Console& console, const OutcomeLine& line)
{
    if (line.plain) {
        console.showPlainLine(line.text);
    } else {
        console.showLine(line.text);
    }
}

// The file first, so that the screen may lag the file but never run ahead of
// it; a record that cannot be written is still shown before its failure.
void writeQsoRecord(Console& console, TargetFile& target, const OutcomeLine& record, bool shown)
{
    try {
        target.writeLine(record.fileLine);
    } catch (const Failure&) {
        if (shown) {
            showOutcomeLine(console, record);
        }
        throw;
    }
    if (shown) {
        showOutcomeLine(console, record);
    }
}

// Under -q an item shows only its "Fehler: " lines, and its echo before them.
bool hasMessage(const ItemOutcome& outcome)
{
    return std::any_of(outcome.begin(), outcome.end(), [](const OutcomeLine& line) {
        return line.kind == OutcomeLine::Kind::message;
    });
}

// What was read is converted: a normal end, or a source not read whole.
bool keepsTarget(RunEnd end)
{
    const int status = exitStatusOf(end);
    return status == exitStatus::normal || status == exitStatus::sourceIncomplete;
}

class ConversionLoop {
public:
    ConversionLoop(Console& console, const RunFiles& files, const Text& scoringGroupLetter,
                   LetterSource letterSource, ConversionStyle style, SourceFile& source,
                   TargetFile& target)
        : console_(console),
          files_(files),
          scoringGroupLetter_(scoringGroupLetter),
          style_(style),
          source_(source),
          target_(target),
          ediConversion_(scoringGroupLetter, letterSource)
    {
    }

    // What the run has done so far, also for a run broken off by a stop.
    [[nodiscard]] const ConversionResult& result() const noexcept { return result_; }

    ConversionResult run()
    {
        // An EDI log says so in its first lines; any other log is a column table.
        edi_ = startsEdiLog(source_.lookAhead(ediIdentifierLines, startsEdiLog));
        for (long pass = 1; pass <= maxItems; ++pass) {
            const ReadResult read = edi_ ? source_.readLine() : source_.readItem();
            switch (read.kind) {
                case ReadResult::Kind::endOfSource: return atEnd(read);
                case ReadResult::Kind::readError:
                    end(RunEnd::readError, read.error);
                    return ending();
                case ReadResult::Kind::tooLong:
                    noteUnclosedQuote(read);
                    if (edi_) {
                        ediConversion_.passOverTooLong();
                    }
                    ++result_.messagesShown;
                    console_.showLine("Fehler: Eintrag mit mehr als " +
                                      std::to_string(maxTextLength) + " Zeichen \201bersprungen");
                    break;
                case ReadResult::Kind::item:
                    noteUnclosedQuote(read);
                    outcome_.clear();
                    if (edi_) {
                        ediConversion_.take(read.item, outcome_);
                    } else {
                        // An unclosed quote has had its line: the item is taken as it is.
                        conversion_.take(read.item, read.spannedLines && !read.unclosed, outcome_);
                    }
                    if (!handOn(outcome_)) {
                        return ending();
                    }
                    break;
            }
        }
        // After the last allowed pass: said when the source still holds items.
        const ReadResult read = edi_ ? source_.readLine() : source_.readItem();
        // An EDI log still owes its record count and its header's faults.
        if (edi_ && read.kind == ReadResult::Kind::endOfSource) {
            return atEnd(read);
        }
        if (read.kind == ReadResult::Kind::endOfSource) {
            noteEndMark(read);
        } else {
            end(RunEnd::itemLimit);
        }
        return ending();
    }

private:
    [[nodiscard]] bool headerPhase() const noexcept
    {
        return edi_ ? ediConversion_.headerPhase() : conversion_.headerPhase();
    }

    // Tells an ending and keeps it: the first that is not normal, unless a
    // later one breaks the run off.
    void end(RunEnd ending, int error = 0, std::string_view detail = {})
    {
        result_.messagesShown +=
            ending == RunEnd::writeFailure
                ? tellTargetWriteFailure(console_, files_.targetName, target_.fateUnlessKept(),
                                         error)
                : tellEnding(console_, ending, files_, style_.quiet, error, detail);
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
        if (edi_ && !finishEdi()) {
            return ending();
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
                        writeQsoRecord(console_, target_, line, !style_.quiet);
                        ++result_.recordsWritten;
                        break;
                    case OutcomeLine::Kind::message:
                        ++result_.messagesShown;
                        console_.showLine(line.text);
                        break;
                    case OutcomeLine::Kind::echo:
                        if (echoShown) {
                            showOutcomeLine(console_, line);
                        }
                        break;
                }
            }
            if (outcome.headerFound) {
                // Only now: a source without a header leaves an existing target as it was.
                result_.targetWritten = true;
                const TargetHeaderLines header =
                    edi_ ? targetHeaderLines(ediConversion_.scoringGroupLetter(),
                                             ediConversion_.ownCall(), ediConversion_.ownLocator())
                         : targetHeaderLines(scoringGroupLetter_, conversion_.ownCall(),
                                             conversion_.ownLocator());
                target_.writeLine(header.first);
                target_.writeLine(header.second);
            }
        } catch (const Failure& failure) {
            end(RunEnd::writeFailure, failure.error());
            return false;
        }
        return true;
    }

    // What the end of an EDI log shows; fewer records than it declared make
    // it a log cut short. False when the target cannot be written.
    bool finishEdi()
    {
        outcome_.clear();
        ediConversion_.finish(outcome_);
        if (!handOn(outcome_)) {
            return false;
        }
        if (ediConversion_.fewerRecordsThanDeclared()) {
            end(RunEnd::recordsMissing, 0, ediConversion_.recordCount());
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
        if (headerPhase()) {
            end(RunEnd::noHeader);
        }
        settleTarget();
        showSummary();
        return result_;
    }

    // Kept only when the run has converted what it read; a failure to keep
    // it is told before the summary.
    void settleTarget()
    {
        if (result_.targetWritten && keepsTarget(result_.end)) {
            try {
                target_.keep();
                return;
            } catch (const Failure& failure) {
                end(RunEnd::writeFailure, failure.error());
            }
        }
        target_.discard();
        result_.targetWritten =
            result_.targetWritten && target_.fateUnlessKept() == TargetFate::partlyWritten;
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
    bool edi_ = false;
    EdiConversion ediConversion_;
    ItemOutcome outcome_;  // of the current item
    ConversionResult result_;
};

}  // namespace

ConversionResult convertFiles(Console& console, const RunFiles& files,
                              const Text& scoringGroupLetter, ConversionStyle style,
                              LetterSource letterSource)
{
    const bool quiet = style.quiet;
    if (files.sourceName.size() < 2 || files.targetName.size() < 2 || files.extraNames) {
        (void)tellEnding(console, RunEnd::namesRefused, files, quiet);
        return {0, 0, RunEnd::namesRefused};
    }
    // A name is never cut: what the system cannot take whole is refused
    // before either file is opened.
    std::optional<WholeName> sourceName;
    std::optional<WholeName> targetName;
    try {
        sourceName.emplace(files.sourceName);
        targetName.emplace(files.targetName);
    } catch (const Failure& failure) {
        return {0, 0, handleFailure(failure, files, console, quiet)};
    }

    SourceFile source;
    TargetFile target;
    // What was shown reaches the screen before the program waits for more input.
    source.setBeforeWait([&console] { console.flush(); });
    // The source first: a missing source must leave an existing target untouched.
    try {
        source.open(*sourceName);
        target.open(*targetName, &source);
    } catch (const Failure& failure) {
        return {0, 0, handleFailure(failure, files, console, quiet)};
    }
    ConversionLoop loop(console, files, scoringGroupLetter, letterSource, style, source, target);
    // Broken off: the target as it was, and a stop says so.
    try {
        return loop.run();
    } catch (const StopRequested&) {
        target.discard();
        if (target.fateUnlessKept() != TargetFate::partlyWritten ||
            loop.result().recordsWritten > 0) {
            tellStoppedConversion(console, files.targetName, target.fateUnlessKept());
        }
        throw;
    } catch (const std::bad_alloc&) {
        // The program ends with its one line: main tells it.
        target.discard();
        throw;
    }
}

}  // namespace meridox
