#pragma once

#include <cstddef>

namespace meridox {

// An editor shows a TAB as blanks up to the next column that is a multiple
// of 8, counting columns from 0 at the start of a line.
inline constexpr std::size_t tabWidth = 8;

[[nodiscard]] constexpr std::size_t columnAfterTab(std::size_t column) noexcept
{
    return (column / tabWidth + 1) * tabWidth;
}

}  // namespace meridox
