#include "reader/edi_lines.hpp"

#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view withoutByteOrderMark(std::string_view firstLine) noexcept
{
    if (firstLine.starts_with(byteOrderMark)) {
        firstLine.remove_prefix(byteOrderMark.size());
    }
    return firstLine;
}

bool isEdiIdentifier(std::string_view line) noexcept
{
    return startsInAnyCase(withoutBlankSpace(line), "[REG1TEST;") || isMisspeltEdiIdentifier(line);
}

bool isMisspeltEdiIdentifier(std::string_view line) noexcept
{
    return startsInAnyCase(withoutBlankSpace(line), "[REGITEST;");
}

bool startsEdiLog(std::string_view fileStart) noexcept
{
    std::string_view rest = withoutByteOrderMark(fileStart);
    for (std::size_t line = 0; line < ediIdentifierLines && !rest.empty(); ++line) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (isEdiIdentifier(rest.substr(0, end))) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        const bool crLf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (crLf ? 2 : 1));
    }
    return false;
}

bool isSectionLine(std::string_view line) noexcept
{
    return withoutBlankSpace(line).starts_with('[');
}

bool isRecordsLine(std::string_view line) noexcept
{
    return startsInAnyCase(withoutBlankSpace(line), "[QSORecords");
}

}  // namespace meridox
