#pragma once

#include <cstddef>
#include <string_view>

namespace meridox {

// Line-level facts of an EDI (REG1TEST) log, read by whole lines.

// How many lines from the start of a source may come before the identifier.
inline constexpr std::size_t ediIdentifierLines = 20;

// The first line without the UTF-8 byte order mark that some editors put
// before it.
[[nodiscard]] std::string_view withoutByteOrderMark(std::string_view firstLine) noexcept;

// "[REG1TEST;" at the start of the line, in any case, blank space around it
// passed over; "[REGITEST;", its misspelling with a letter I, counts too.
[[nodiscard]] bool isEdiIdentifier(std::string_view line) noexcept;

// "[REGITEST;", in any case, blank space around it passed over.
[[nodiscard]] bool isMisspeltEdiIdentifier(std::string_view line) noexcept;

// Whether one of the first ediIdentifierLines lines of fileStart is the
// identifier; lines end in CR LF, LF or CR. fileStart may stop early: only the
// lines it holds are looked at.
[[nodiscard]] bool startsEdiLog(std::string_view fileStart) noexcept;

// A line that opens a section ("[Remarks]", "[QSORecords;N]", "[END;...]").
[[nodiscard]] bool isSectionLine(std::string_view line) noexcept;

// "[QSORecords": the header ends and the records follow.
[[nodiscard]] bool isRecordsLine(std::string_view line) noexcept;

}  // namespace meridox
