#pragma once

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "common/failure.hpp"
#include "convert/log_naming.hpp"
#include "endings/run_ending.hpp"
#include "files/target_file.hpp"
#include "text/text.hpp"

namespace meridox {

// What an ending names besides its files, each for the kind that has it;
// the words for it are the endings room's.
struct RecordCount {  // recordsMissing: "[QSORecords;N]" and the record lines found
    Text declared;    // its digits
    long found = 0;
};
struct DarcGroup {  // groupWithoutLetter, a column log: its name's ww
    int number = 0;
};
struct LogBand {  // groupWithoutLetter, an EDI log: its PBand, if it has one
    std::optional<Text> band;
};
struct NoGroupNamed {  // groupWithoutLetter, -g auto: a column log that names no group
};
struct Utf16Form {  // utf16: the form as iconv names it (UTF-16LE, UTF-32BE, ...)
    Text iconvName;
};
enum class LookFailure {  // logUnreadable without an errno
    badName,
    notRegularFile,
};
struct InternalFault {  // internalError: what the exception says
    Text what;
};
struct StopSignal {  // stoppedBySignal
    int number = 0;
};
struct GroupCounts {  // severalGroups: the contacts of each group, A to N
    std::array<long, 14> contacts{};
};
// unreadForm: the form the log is in (UnreadForm).
using EndingDetail = std::variant<std::monostate, RecordCount, DarcGroup, LogBand, NoGroupNamed,
                                  Utf16Form, LookFailure, InternalFault, StopSignal, Failure,
                                  UnreadForm, GroupCounts, TargetFate>;

// An ending as it happened, made where it happens: its kind, the errno where
// there is one, and what it names (fileRefused: the Failure itself).
struct Ending {
    Ending() = default;
    // Not explicit: a kind alone is an ending.
    Ending(RunEnd endKind, int errorNumber = 0, EndingDetail what = {})
        : kind(endKind), error(errorNumber), detail(std::move(what))
    {
    }

    RunEnd kind = RunEnd::normal;
    int error = 0;
    EndingDetail detail;
};

// Where a second ending comes: in the same run, or in a later log of a batch.
enum class Within { oneRun, batch };

}  // namespace meridox
