#pragma once

#include <optional>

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

// The scoring group letter for a DARC group: 01/02 C, 03/04 E, 05/06 G,
// 07/08 H, ... 19/20 N; nothing for a group outside the table.
[[nodiscard]] std::optional<char> scoringGroupForDarcGroup(int darcGroup);

// A typed name with the extension (".LOG", ".DAT") added, unless it already
// ends in it, in any case.
[[nodiscard]] Text withExtension(const Text& name, const Text& extension);

}  // namespace meridox
