#include "app/conversion_run.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "app/error_report.hpp"
#include "app/summary_line.hpp"
#include "console/console.hpp"
#include "convert/conversion.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "reader/edi_lines.hpp"
#include "writer/target_header.hpp"

namespace meridox {

namespace {

// The file first, so that the screen may lag the file but never run ahead of
// it; a record that cannot be written is still shown before its failure.
void showOutcomeLine(Console& console, const OutcomeLine& line)
{
    if (line.plain) {
        console.showPlainLine(line.text);
    } else {
        console.showLine(line.text);
    }
}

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
    ConversionLoop(Console& console, const RunFiles& files, const Text& scoringGroupLetter,
                   LetterSource letterSource, bool quiet, SourceFile& source, TargetFile& target)
        : console_(console),
          files_(files),
          scoringGroupLetter_(scoringGroupLetter),
          quiet_(quiet),
          source_(source),
          target_(target),
          ediConversion_(scoringGroupLetter, letterSource)
    {
    }

    // Still looking for the header: nothing converted, so nothing is to be
    // left behind either.
    [[nodiscard]] bool headerPhase() const noexcept
    {
        return edi_ ? ediConversion_.headerPhase() : conversion_.headerPhase();
    }

    ConversionResult run()
    {
        // An EDI log says so in its first lines; any other log is a column table.
        edi_ = startsEdiLog(source_.lookAhead(ediIdentifierLines));
        for (long pass = 1; pass <= maxItems; ++pass) {
            const ReadResult read = edi_ ? source_.readLine() : source_.readItem();
            if (read.kind == ReadResult::Kind::endOfSource) {
                if (read.end == SourceEnd::utf16) {
                    console_.showLine("Fehler: " + files_.sourceName +
                                      " ist UTF-16-Text, bitte als CP437 speichern (iconv -f " +
                                      Text(source_.utf16Name()) + " -t CP437)");
                    reportError(console_, files_.sourceName, "UTF-16-Text, nichts konvertiert");
                    ++result_.messagesShown;
                    result_.end = RunEnd::noHeader;
                    console_.showLine(summaryLine(result_.recordsWritten, result_.messagesShown));
                    return result_;
                }
                if (edi_ && !finishEdi()) {
                    return result_;
                }
                reportEndMark(read);
                if (!quiet_) {
                    console_.showLine("Datei " + files_.sourceBase + " zu Ende");
                }
                return ending(result_.end);
            }
            noteUnclosedQuote(read);
            if (read.kind == ReadResult::Kind::tooLong && read.unclosed && read.spannedLines) {
                outcome_.clear();
                outcome_.add(OutcomeLine::Kind::message, spannedLinesMessage(true));
                if (!handOn(outcome_)) {
                    return result_;
                }
            }
            if (read.kind != ReadResult::Kind::item) {
                const FailureKind kind = read.kind == ReadResult::Kind::tooLong
                                             ? FailureKind::itemTooLong
                                             : FailureKind::reading;
                if (!goesOn(Failure(kind, files_.sourceName, read.error))) {
                    // A source cut short by a read error still gets its summary.
                    return ending(result_.end);
                }
                continue;
            }
            outcome_.clear();
            if (edi_) {
                ediConversion_.take(read.item, outcome_);
            } else {
                conversion_.take(read.item, read.spannedLines, read.unclosed, outcome_);
            }
            if (!handOn(outcome_)) {
                return result_;
            }
        }
        reportCutSource();
        return ending(result_.end);
    }

private:
    // Shows the lines of one item, the record written first; false when the
    // run ends.
    bool handOn(const ItemOutcome& outcome)
    {
        const bool echoShown = !quiet_ || hasMessage(outcome);
        try {
            for (const OutcomeLine& line : outcome) {
                switch (line.kind) {
                    case OutcomeLine::Kind::record:
                        writeQsoRecord(console_, target_, line, !quiet_);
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
                target_.cutToEmpty();
                const TargetHeaderLines header =
                    edi_ ? targetHeaderLines(ediConversion_.scoringGroupLetter(),
                                             ediConversion_.ownCall(), ediConversion_.ownLocator())
                         : targetHeaderLines(scoringGroupLetter_, conversion_.ownCall(),
                                             conversion_.ownLocator());
                target_.writeLine(header.first);
                target_.writeLine(header.second);
            }
        } catch (const Failure& failure) {
            return goesOn(failure);
        }
        return true;
    }

    // What the end of an EDI log shows; fewer records than it declared make
    // it a log cut short. False when the run ends.
    bool finishEdi()
    {
        outcome_.clear();
        ediConversion_.finish(outcome_);
        if (!handOn(outcome_)) {
            return false;
        }
        if (ediConversion_.fewerRecordsThanDeclared()) {
            for (const OutcomeLine& line : outcome_) {
                reportError(console_, files_.sourceName, Text(line.text.substr(8)));
            }
            result_.end = RunEnd::sourceIncomplete;
        }
        return true;
    }

    bool goesOn(const Failure& failure)
    {
        const Verdict verdict = handleFailure(failure, files_, console_, quiet_);
        result_.messagesShown += verdict.messageShown ? 1 : 0;
        // A failure that the run survives must not hide an earlier ending.
        if (!verdict.goesOn) {
            result_.end = verdict.end;
        }
        return verdict.goesOn;
    }

    // A quote that never closed took the rest of the file, whether or not
    // the item was short enough to take.
    void noteUnclosedQuote(const ReadResult& read)
    {
        if (read.unclosed && read.spannedLines) {
            reportError(console_, files_.sourceName,
                        "\" ohne schlie\341endes, Rest der Datei als ein Eintrag gelesen");
            result_.end = RunEnd::sourceIncomplete;
        }
    }

    // Said right before the end message, when the end mark hid text.
    void reportEndMark(const ReadResult& read)
    {
        if (read.end == SourceEnd::textAfterEndMark) {
            const Text hidden = "Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen";
            console_.showLine("Fehler: " + hidden);
            reportError(console_, files_.sourceName, hidden);
            ++result_.messagesShown;
            result_.end = RunEnd::sourceIncomplete;
        }
    }

    // After the last allowed pass: say so when the source still holds items.
    void reportCutSource()
    {
        const ReadResult read = source_.readItem();
        if (read.kind == ReadResult::Kind::endOfSource) {
            reportEndMark(read);
            return;
        }
        console_.showLine("Fehler: mehr als " + std::to_string(maxItems) +
                          " Eintr\x84ge, Rest von " + files_.sourceName + " nicht gelesen");
        reportError(console_, files_.sourceName,
                    "mehr als " + std::to_string(maxItems) + " Eintr\x84ge, Rest nicht gelesen");
        ++result_.messagesShown;
        result_.end = RunEnd::sourceIncomplete;
    }

    // Wherever the read loop ends: still looking for the header when the
    // source ended is said and counts as no success; the summary in every case.
    ConversionResult ending(RunEnd end)
    {
        if (headerPhase()) {
            console_.showLine("Fehler: keine Kopfzeile gefunden, nichts konvertiert");
            ++result_.messagesShown;
        }
        result_.end = end == RunEnd::normal && headerPhase() ? RunEnd::noHeader : end;
        if (result_.end == RunEnd::noHeader) {
            reportError(console_, files_.sourceName, "keine Kopfzeile gefunden");
        }
        console_.showLine(summaryLine(result_.recordsWritten, result_.messagesShown));
        return result_;
    }

    Console& console_;
    const RunFiles& files_;
    const Text& scoringGroupLetter_;
    bool quiet_;
    SourceFile& source_;
    TargetFile& target_;
    Conversion conversion_;
    bool edi_ = false;
    EdiConversion ediConversion_;
    ItemOutcome outcome_;  // of the current item
    ConversionResult result_;
};

// The name check's line on standard error: which name, and what is wrong with it.
void reportBadNames(Console& console, const RunFiles& files)
{
    if (files.extraNames) {
        reportError(console, files.thirdName, "mehr als zwei Namen");
    } else if (files.targetName.empty()) {
        reportError(console, files.sourceName, "Ziel fehlt");
    } else {
        reportError(console, files.sourceName.size() < 2 ? files.sourceName : files.targetName,
                    "Name zu kurz");
    }
}

}  // namespace

ConversionResult convertFiles(Console& console, const RunFiles& files,
                              const Text& scoringGroupLetter, bool quiet, LetterSource letterSource)
{
    if (files.sourceName.size() < 2 || files.targetName.size() < 2 || files.extraNames) {
        if (!quiet) {
            console.showLine("Dateinamen " + files.sourceName + " und " + files.targetName +
                             " nicht g\x81ltig!");
        }
        reportBadNames(console, files);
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
        return {0, 0, refuseFiles(failure, files, console, quiet).end};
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
        return {0, 0, handleFailure(failure, files, console, quiet).end};
    }
    ConversionLoop loop(console, files, scoringGroupLetter, letterSource, quiet, source, target);
    try {
        ConversionResult result = loop.run();
        if (loop.headerPhase()) {
            target.removeIfCreated();
        }
        if (result.end == RunEnd::writeFailure) {
            return result;  // its own failure is the one to tell
        }
        try {
            target.finish();
        } catch (const Failure& failure) {
            const Verdict verdict = handleFailure(failure, files, console, quiet);
            result.messagesShown += verdict.messageShown ? 1 : 0;
            result.end = verdict.end;
        }
        return result;
    } catch (...) {
        // A stop before the header: nothing converted, nothing left behind.
        if (loop.headerPhase()) {
            target.removeIfCreated();
        }
        throw;
    }
}

}  // namespace meridox
