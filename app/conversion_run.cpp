#include "app/conversion_run.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "convert/contest_report.hpp"
#include "convert/log_formats.hpp"
#include "endings/error_trap.hpp"
#include "endings/summary_line.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "process/stop_request.hpp"

namespace meridox {

namespace {

void showOutcomeLine(Console& console, const OutcomeLine& line)
{
    if (line.asciiOnly) {
        console.showAsciiLine(line.text);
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

class ConversionLoop {
public:
    ConversionLoop(Console& console, const RunFiles& files, ConversionStyle style,
                   SourceFile& source, TargetFile& target, const ContestReport* report)
        : console_(console),
          files_(files),
          style_(style),
          source_(source),
          target_(target),
          report_(report)
    {
    }

    // What the run has done so far, also for a run broken off by a stop.
    [[nodiscard]] const ConversionResult& result() const noexcept { return result_; }

    // The source in the format that the look at its start found.
    ConversionResult run(LogFormat& format)
    {
        format_ = &format;
        for (long pass = 1; pass <= maxItems; ++pass) {
            const ReadResult read = format.read(source_);
            switch (read.kind) {
                case ReadResult::Kind::endOfSource: return atEnd(read);
                case ReadResult::Kind::readError:
                    end({RunEnd::readError, read.error});
                    return ending();
                case ReadResult::Kind::tooLong:
                    noteUnclosedQuote(read);
                    format.passOver();
                    result_.messagesShown += tellTooLongItem(console_);
                    break;
                case ReadResult::Kind::item:
                    noteUnclosedQuote(read);
                    outcome_.clear();
                    format.take(read, outcome_);
                    if (!writeAndShow(outcome_)) {
                        return ending();
                    }
                    break;
            }
        }
        // After the last allowed pass: said when the source still holds items.
        const ReadResult read = format.read(source_);
        if (format.endCountsAfterLastPass() && read.kind == ReadResult::Kind::endOfSource) {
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
    // Tells an ending and keeps the one that prevails.
    void end(const Ending& ending)
    {
        result_.messagesShown += tellEnding(console_, ending, files_, style_.quiet);
        result_.end = prevailing(result_.end, ending.kind, Within::oneRun);
    }

    ConversionResult atEnd(const ReadResult& read)
    {
        if (read.end == SourceEnd::utf16) {
            end({RunEnd::utf16, 0, Utf16Form{Text(source_.utf16Name())}});
            showSummary();
            return result_;
        }
        if (!finishSource()) {
            return ending();
        }
        if (notRead_) {
            showSummary();
            return result_;
        }
        noteEndMark(read);
        if (!style_.quiet) {
            tellSourceEnd(console_, files_);
        }
        return ending();
    }

    // Writes the record of one item and shows its lines, the record written
    // before it is shown, and the target's header once the item found it;
    // false when the target cannot be written.
    bool writeAndShow(const ItemOutcome& outcome)
    {
        const bool echoShown = !style_.quiet || hasMessage(outcome);
        bool headerDue = outcome.headerFound;
        try {
            for (const OutcomeLine& line : outcome) {
                switch (line.kind) {
                    case OutcomeLine::Kind::record:
                        // A unit that names the station and holds a contact.
                        if (std::exchange(headerDue, false)) {
                            writeTargetHeader();
                        }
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
            if (headerDue) {
                writeTargetHeader();
            }
        } catch (const Failure& failure) {
            end({RunEnd::writeFailure, failure.error(), target_.fateUnlessKept()});
            return false;
        }
        return true;
    }

    void writeTargetHeader()
    {
        // Only now: a source without a header leaves an existing target as it was.
        result_.targetWritten = true;
        const TargetHeaderLines header = format_->targetHeader();
        target_.writeLine(header.first);
        target_.writeLine(header.second);
    }

    // What the end of the source shows in its format, and how it ended
    // there. False when the target cannot be written.
    bool finishSource()
    {
        outcome_.clear();
        const FormatEnd formatEnd = format_->finish(outcome_);
        if (!writeAndShow(outcome_)) {
            return false;
        }
        switch (formatEnd.kind) {
            case FormatEnd::Kind::whole: break;
            case FormatEnd::Kind::recordsMissing:
                end({RunEnd::recordsMissing, 0, RecordCount{formatEnd.declared, formatEnd.found}});
                break;
            case FormatEnd::Kind::cutShort: end(RunEnd::sourceCutShort); break;
            case FormatEnd::Kind::unreadForm:
                end({RunEnd::unreadForm, 0, formatEnd.form});
                notRead_ = true;
                break;
            case FormatEnd::Kind::severalGroups:
                end({RunEnd::severalGroups, 0, GroupCounts{formatEnd.groups}});
                notRead_ = true;
                break;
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
        if (format_->headerPhase()) {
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
        if (keepsTarget(result_.end, result_.targetWritten)) {
            try {
                target_.keep();
                return;
            } catch (const Failure& failure) {
                end({RunEnd::writeFailure, failure.error(), target_.fateUnlessKept()});
            }
        }
        target_.discard();
        result_.targetWritten =
            result_.targetWritten && target_.fateUnlessKept() == TargetFate::partlyWritten;
    }

    void showSummary()
    {
        const Text summary = summaryLine(result_.recordsWritten, result_.messagesShown);
        console_.showLine(style_.namedSummary ? logSummaryLine(files_.sourceName, files_.targetName,
                                                               style_.quiet, summary)
                                              : summary);
        if (style_.report && report_ != nullptr && report_->hasStation()) {
            for (const Text& line : report_->lines()) {
                console_.showLine(line);
            }
        }
    }

    Console& console_;
    const RunFiles& files_;
    ConversionStyle style_;
    SourceFile& source_;
    TargetFile& target_;
    const ContestReport* report_;
    LogFormat* format_ = nullptr;
    ItemOutcome outcome_;  // of the current item
    ConversionResult result_;
    bool notRead_ = false;  // refused as a whole: nothing more is said of the source
};

// Beside the data file, with the data file's care; a map that cannot be
// written is told as a data file would be, by its own name.
void writeMap(Console& console, const RunFiles& files, ConversionStyle style,
              const ContestReport& report, const SourceFile& source, CaseLookup* names,
              ConversionResult& result)
{
    RunFiles mapFiles = files;
    mapFiles.targetName = mapFileName(files.targetName);
    mapFiles.shownTarget = mapFileName(files.shownTarget);
    TargetFile map;
    try {
        map.open(WholeName(mapFiles.targetName), &source, names);
        map.writeLine(report.mapSvg());
        map.keep();
    } catch (const Failure& failure) {
        map.discard();
        const RunEnd end = handleFailure(failure, mapFiles, console, style.quiet);
        result.end = prevailing(result.end, end, Within::oneRun);
    }
}

}  // namespace

ConversionResult convertFiles(Console& console, const RunFiles& files, ScoringGroup group,
                              ConversionStyle style, LetterSource letterSource, CaseLookup* names,
                              const GivenStation* station)
{
    const bool quiet = style.quiet;
    if (isTooShortName(files.sourceName) || isTooShortName(files.targetName) || files.extraNames) {
        return {0, tellEnding(console, RunEnd::namesRefused, files, quiet), RunEnd::namesRefused};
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
        source.open(*sourceName, names);
    } catch (const Failure& failure) {
        return {0, 0, handleFailure(failure, files, console, quiet)};
    }
    // The look at the start, longer when the log is to name its own group,
    // which must be known before the target is made.
    std::string_view start;
    const bool groupFirst = letterSource == LetterSource::ownGroup;
    if (groupFirst) {
        start = source.lookAhead(groupLookLines, groupDecided);
        letterSource = LetterSource::given;
        // Text not to be read, or a read error, is told by the conversion.
        if (source.utf16Name().empty() && source.lookError() == 0) {
            const OwnGroup own = groupOfLog(files.sourceName, start);
            if (!own.group) {
                const Ending refusal = endingOfOwnGroup(own);
                return {0, tellEnding(console, refusal, files, quiet), refusal.kind};
            }
            group = *own.group;
        }
    }
    try {
        target.open(*targetName, &source, names);
    } catch (const Failure& failure) {
        return {0, 0, handleFailure(failure, files, console, quiet)};
    }
    // The view is fed only when it is asked for.
    std::optional<ContestReport> report;
    if (style.report || style.map) {
        report.emplace(style.map);
    }
    ConversionLoop loop(console, files, style, source, target, report ? &*report : nullptr);
    // Broken off: the target as it was, and a stop says so.
    try {
        // The format is known by the first lines, whatever the name.
        if (!groupFirst) {
            start = source.lookAhead(formatLookLines, formatDecided);
        }
        const std::unique_ptr<LogFormat> format = formatOfStart(start, group, letterSource);
        if (report) {
            format->reportTo(*report);
        }
        if (station != nullptr) {
            format->takeGivenStation(*station);
        }
        ConversionResult result = loop.run(*format);
        if (style.map && report->hasStation() && result.targetWritten &&
            result.end != RunEnd::writeFailure) {
            writeMap(console, files, style, *report, source, names, result);
        }
        return result;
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
