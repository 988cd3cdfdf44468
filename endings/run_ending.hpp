#pragma once

namespace meridox {

// Every way a run, or one log of many, can end. The error trap alone turns
// an ending into its lines, its exit status and the fate of the target.
enum class RunEnd {
    normal,
    // The source not read whole.
    itemLimit,         // more items than one run reads
    textAfterEndMark,  // the DOS end mark hid text
    unclosedQuote,     // a quote still open at the end of the file
    readError,
    recordsMissing,  // an EDI log with fewer records than it declares
    sourceCutShort,  // a log that ends inside a record, as its format has said
    // Nothing to convert.
    noHeader,
    utf16,
    unreadForm,     // a form of log that is known and not read (ADX, Cabrillo)
    severalGroups,  // left to name its group, the log names several
    // Refused before anything was read.
    usageRefused,  // the command line, before anything is opened
    namesRefused,  // empty, too short, or more than two
    fileRefused,   // not found, not opened, not named whole, locked or kept intact
    // One log of many, not converted.
    logOutsideRule,
    groupWithoutLetter,  // its DARC group or PBand gives no letter, and no -g
    logUnreadable,       // a name whose form names its data file, and its lines cannot be read
    notInNamedForm,      // such a name, and its lines are not in that form
    withoutNamingDate,   // a log named by its contest's day, without a valid one
    dataFileExists,
    dataFileIsDirectory,
    dataFileWritten,  // earlier in this run
    // Broken off.
    writeFailure,
    outOfMemory,
    internalError,  // anything else that should not have happened
    keyboardClosed,
    screenGone,
    stoppedBySignal,
};

}  // namespace meridox
