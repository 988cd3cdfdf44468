#pragma once

#include <optional>

#include "reader/edi_header.hpp"
#include "text/text.hpp"

namespace meridox {

class CaseLookup;

// What the loop over many logs needs of an EDI log before it converts it:
// the day its data file is named by, and the band its letter comes from.
struct EdiLogFacts {
    std::optional<ContestDay> firstDay;
    std::optional<Text> band;
};

// What a look into a log found: its facts when it is an EDI log, nothing
// when it is no EDI log or no regular file; the errno of a read that failed
// (EISDIR for a directory); the iconv name of UTF-16 text, which shows no
// lines to look at; whether it is no regular file and was not looked into.
struct EdiLook {
    std::optional<EdiLogFacts> facts;
    int readError = 0;
    Text utf16Name;
    bool notLookedInto = false;
};

// Looks into a log that is a regular file, its name looked up through names.
// Throws Failure when it cannot be opened.
[[nodiscard]] EdiLook readEdiFacts(const Text& log, CaseLookup* names = nullptr);

// The data file of an EDI log: ZV, the yymmdd of the contest's first day and
// .DAT, in the log's own directory ("/" and "\" both end one).
[[nodiscard]] Text ediDataFile(const Text& log, const ContestDay& firstDay);

}  // namespace meridox
