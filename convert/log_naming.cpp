#include "convert/log_naming.hpp"

#include <array>
#include <string_view>

#include "files/log_guard.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

std::optional<LogNaming> nameByRule(const Text& logName)
{
    const std::size_t slash = logName.find_last_of("/\\");
    const std::size_t baseStart = slash == Text::npos ? 0 : slash + 1;
    const std::string_view base = std::string_view(logName).substr(baseStart);
    constexpr std::size_t digitCount = 8;
    if (base.size() != digitCount + 4 || !isLogName(Text(base))) {
        return std::nullopt;
    }
    const std::string_view digits = base.substr(0, digitCount);
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    const int day = valueOfDigits(digits.substr(0, 2));
    const int month = valueOfDigits(digits.substr(2, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12) {
        return std::nullopt;
    }
    LogNaming naming;
    naming.dataFile = logName.substr(0, baseStart);
    naming.dataFile += "ZV";
    naming.dataFile += digits.substr(4, 2);  // yy
    naming.dataFile += digits.substr(2, 2);  // mm
    naming.dataFile += digits.substr(0, 2);  // dd
    naming.dataFile += ".DAT";
    naming.darcGroup = valueOfDigits(digits.substr(6, 2));
    return naming;
}

std::optional<char> scoringGroupForDarcGroup(int darcGroup)
{
    // Two DARC groups (single and multi operator) for each band from 144 MHz up.
    static constexpr std::array<char, 10> letters = {'C', 'E', 'G', 'H', 'I',
                                                     'J', 'K', 'L', 'M', 'N'};
    if (darcGroup < 1 || darcGroup > 2 * static_cast<int>(letters.size())) {
        return std::nullopt;
    }
    return letters[static_cast<std::size_t>((darcGroup - 1) / 2)];
}

Text withExtension(const Text& name, const Text& extension)
{
    return endsInAnyCase(name, extension) ? name : name + extension;
}

}  // namespace meridox
