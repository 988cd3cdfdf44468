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
    // Nothing to convert.
    noHeader,
    utf16,
    // Refused before anything was read.
    usageRefused,  // the command line, before anything is opened
    namesRefused,  // empty, too short, or more than two
    fileRefused,   // not found, not opened, not named whole, locked or kept intact
    // One log of many, not converted.
    logOutsideRule,
    groupWithoutLetter,  // its DARC group or PBand gives no letter, and no -g
    logUnreadable,       // an .edi name whose first lines cannot be read
    notInNamedForm,      // an .edi name without the EDI identifier
    withoutNamingDate,   // an EDI log without a TDate for its data file's name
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
