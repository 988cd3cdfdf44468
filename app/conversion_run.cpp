#include "app/conversion_run.hpp"

#include <string>

#include "app/conversion.hpp"
#include "console/console.hpp"
#include "files/file_names.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "text/text_operations.hpp"
#include "writer/target_header.hpp"

namespace meridox {

namespace {

// The file first, so that the screen may lag the file but never run ahead of
// it; a record that cannot be written is still shown before its failure.
void writeQsoRecord(Console& console, TargetFile& target, std::string_view record)
{
    try {
        target.writeLine(record);
    } catch (const Failure&) {
        showLine(console, record);
        throw;
    }
    showLine(console, record);
}

class ConversionLoop {
public:
    ConversionLoop(Console& console, const RunFiles& files, const Text& scoringGroupLetter,
                   SourceFile& source, TargetFile& target)
        : console_(console),
          files_(files),
          scoringGroupLetter_(scoringGroupLetter),
          source_(source),
          target_(target)
    {
    }

    // Still looking for the header: nothing converted, so nothing is to be
    // left behind either.
    [[nodiscard]] bool headerPhase() const noexcept { return conversion_.headerPhase(); }

    ConversionResult run()
    {
        for (long pass = 1; pass <= maxItems; ++pass) {
            const ReadResult read = source_.readItem();
            if (read.kind == ReadResult::Kind::endOfSource) {
                if (read.end == SourceEnd::utf16) {
                    showLine(console_, "Fehler: " + files_.sourceName +
                                           " ist UTF-16-Text, bitte als CP437 speichern"
                                           " (iconv -t CP437)");
                    ++result_.messagesShown;
                    result_.end = RunEnd::noHeader;
                    return result_;
                }
                reportEndMark(read);
                showLine(console_, "Datei " + files_.sourceBase + " zu Ende");
                return ending(result_.end);
            }
            if (read.kind != ReadResult::Kind::item) {
                const FailureKind kind = read.kind == ReadResult::Kind::tooLong
                                             ? FailureKind::itemTooLong
                                             : FailureKind::reading;
                if (!goesOn(Failure(kind, files_.sourceName, read.error))) {
                    return ending(result_.end);
                }
                continue;
            }
            if (read.unclosed && read.spannedLines) {
                result_.end = RunEnd::sourceIncomplete;
            }
            if (!handOn(conversion_.take(read.item, read.spannedLines, read.unclosed))) {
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
        try {
            for (const OutcomeLine& line : outcome) {
                if (line.kind == OutcomeLine::Kind::record) {
                    writeQsoRecord(console_, target_, line.text);
                    ++result_.recordsWritten;
                    continue;
                }
                result_.messagesShown += line.kind == OutcomeLine::Kind::message ? 1 : 0;
                showLine(console_, line.text);
            }
            if (outcome.headerFound) {
                // Only now: a source without a header leaves an existing target as it was.
                target_.cutToEmpty();
                writeTargetHeader(target_, scoringGroupLetter_, conversion_.ownCall(),
                                  conversion_.ownLocator());
            }
        } catch (const Failure& failure) {
            return goesOn(failure);
        }
        return true;
    }

    bool goesOn(const Failure& failure)
    {
        const Verdict verdict = handleFailure(failure, files_, console_);
        result_.messagesShown += verdict.messageShown ? 1 : 0;
        // A failure that the run survives must not hide an earlier ending.
        if (!verdict.goesOn) {
            result_.end = verdict.end;
        }
        return verdict.goesOn;
    }

    // Said right before the end message, when the end mark hid text.
    void reportEndMark(const ReadResult& read)
    {
        if (read.end == SourceEnd::textAfterEndMark) {
            showLine(console_, "Fehler: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen");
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
        showLine(console_, "Fehler: mehr als " + std::to_string(maxItems) +
                               " Eintr\x84ge, Rest von " + files_.sourceName + " nicht gelesen");
        ++result_.messagesShown;
        result_.end = RunEnd::sourceIncomplete;
    }

    // Still looking for the header when the source ended: said, and the
    // run counts as no success.
    ConversionResult ending(RunEnd end)
    {
        if (conversion_.headerPhase()) {
            showLine(console_, "Fehler: keine Kopfzeile gefunden, nichts konvertiert");
            ++result_.messagesShown;
        }
        result_.end = end == RunEnd::normal && conversion_.headerPhase() ? RunEnd::noHeader : end;
        return result_;
    }

    Console& console_;
    const RunFiles& files_;
    const Text& scoringGroupLetter_;
    SourceFile& source_;
    TargetFile& target_;
    Conversion conversion_;
    ConversionResult result_;
};

}  // namespace

ConversionResult convertFiles(Console& console, const RunFiles& files,
                              const Text& scoringGroupLetter)
{
    if (textLength(files.sourceName) < 2 || textLength(files.targetName) < 2 || files.extraNames) {
        showLine(console, "Dateinamen " + files.sourceName + " und " + files.targetName +
                              " nicht g\x81ltig!");
        return {0, 0, RunEnd::namesRefused};
    }
    // A name is never cut: what the system cannot take whole is refused
    // before either file is opened.
    if (!isWholeName(files.sourceName) || !isWholeName(files.targetName)) {
        return {0, 0, refuseFiles(files, console).end};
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
        return {0, 0, handleFailure(failure, files, console).end};
    }
    ConversionLoop loop(console, files, scoringGroupLetter, source, target);
    try {
        const ConversionResult result = loop.run();
        if (loop.headerPhase()) {
            target.removeIfCreated();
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
