#pragma once

#include <optional>
#include <string_view>

#include "common/scoring_group.hpp"
#include "reader/edi_header.hpp"
#include "text/text.hpp"

namespace meridox {

// The naming rule of the help screen, ddmmyyww.log gives ZVyymmdd.DAT. A log
// name follows it when its last part is eight digits and ".log" in any case,
// dd a day 01 to 31 and mm a month 01 to 12; the calendar is not checked
// further (the year has two digits). ww is the DARC scoring group, 00 to 99.
struct LogNaming {
    Text dataFile;  // in the log's own directory, exactly as the log's name gives it
    int darcGroup = 0;
};

// The data file and the DARC group for a log name, or nothing when the name
// does not follow the rule. "/" and "\" both end a directory.
[[nodiscard]] std::optional<LogNaming> nameByRule(const Text& logName);

// Why one log of many gets no data file.
enum class NamingRefusal {
    none,
    outsideRule,         // named by the rule, but its name does not follow it
    groupWithoutLetter,  // its DARC group or PBand names no group, and no -g
    unreadable,          // its name says a form whose lines name it, and they cannot be read
    utf16,               // the same, saved as UTF-16 text
    notInNamedForm,      // the same, and its lines are not in that form
    noDate,              // its form names it by a date that it lacks (TDate)
};

// What names the data file of one log of many, or why none is named.
struct DataFileNaming {
    Text dataFile;
    ScoringGroup group = ScoringGroup::fallback();
    NamingRefusal refusal = NamingRefusal::none;
    int error = 0;  // unreadable: the errno, 0 when the log was not read
    // groupWithoutLetter: the DARC group of a log named by the rule, or else
    // the PBand of one named by its day (none when it has no PBand).
    std::optional<int> darcGroup;
    std::optional<Text> band;
    Text utf16Form;  // utf16: the form as iconv names it
};

// A log named by its name: by the rule, with the group of its DARC group
// unless -g gives one. A name that says a form whose own lines name its
// log (".edi") has no other way: it is refused for the reason given.
[[nodiscard]] DataFileNaming nameByLogName(const Text& log, std::optional<ScoringGroup> given,
                                           NamingRefusal ifNamedForm, int error = 0,
                                           const Text& utf16Form = {});

// An EDI log: ZV, the yymmdd of the contest's first day and .DAT, in the
// log's own directory; the group of its PBand unless -g gives one.
[[nodiscard]] DataFileNaming nameByContestDay(const Text& log,
                                              const std::optional<ContestDay>& firstDay,
                                              const std::optional<Text>& band,
                                              std::optional<ScoringGroup> given);

// Every (day, group) its own data file: the day's data file (ZVyymmdd.DAT)
// unless it holds another group, written earlier in the run or named by an
// existing file's header line (holds); then the day's name with the group's
// letter before its extension (ZVyymmddL.DAT).
[[nodiscard]] Text dataFileOfGroup(const Text& dayFile, ScoringGroup group,
                                   std::optional<ScoringGroup> holds);

// The group that the first header line of a data file names
// ("ZVDAT;2;Kontest Wertungsgr. L"), nothing when it names none.
[[nodiscard]] std::optional<ScoringGroup> groupOfDataFileLine(std::string_view firstLine);

// The group that a log names itself (-g auto), or what it names instead.
struct OwnGroup {
    std::optional<ScoringGroup> group;
    enum class Missing {
        none,
        darcGroup,  // a column log's ww or Wertungsgruppe, which has no letter
        band,       // an EDI log's PBand, which names no group, or none at all
        anyGroup,   // a column log that names none
    };
    Missing missing = Missing::none;
    int darcGroup = 0;
    std::optional<Text> band;
};

// A column log: the ww of a name by the rule, else the number after its
// "Wertungsgruppe:" (darcGroupOfHeader, nothing when none).
[[nodiscard]] OwnGroup groupByLogName(const Text& log, std::optional<int> headerGroup);

// An EDI log: the group of its PBand.
[[nodiscard]] OwnGroup groupByBand(const std::optional<Text>& band);

// A typed name with the extension (".LOG", ".DAT") added, unless it already
// ends in it, in any case.
[[nodiscard]] Text withExtension(const Text& name, const Text& extension);

}  // namespace meridox
