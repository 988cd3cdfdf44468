#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "convert/log_format.hpp"

namespace meridox {

// The look at the start of a source that tells its format, taken before
// anything is read (SourceFile::lookAhead): so many lines at most, fewer
// once formatDecided holds.
inline constexpr std::size_t formatLookLines = 20;
[[nodiscard]] bool formatDecided(std::string_view start) noexcept;

// The look for a log's own group (-g auto): so many lines at most, fewer once
// groupDecided holds (an EDI log's whole header).
inline constexpr std::size_t groupLookLines = 200;
[[nodiscard]] bool groupDecided(std::string_view start) noexcept;

// The group that a log names itself, known by its name and the look at its start.
[[nodiscard]] OwnGroup groupOfLog(const Text& log, std::string_view start);

// The format of a source from the look at its start: the first that finds
// its form there, else the column table. group and letters: what the run
// was given for its target header.
[[nodiscard]] std::unique_ptr<LogFormat> formatOfStart(std::string_view start, ScoringGroup group,
                                                       LetterSource letters = LetterSource::given);

// For one log of many, looked at (start) and open (source): its data file
// and group, as its format names them.
[[nodiscard]] DataFileNaming nameDataFile(const Text& log, std::string_view start,
                                          SourceFile& source, std::optional<ScoringGroup> given);

}  // namespace meridox
