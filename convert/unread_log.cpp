#include "convert/unread_log.hpp"

#include "reader/adif_marks.hpp"

namespace meridox {

std::optional<UnreadForm> UnreadLog::formOf(std::string_view start) noexcept
{
    if (startsAdxLog(start)) {
        return UnreadForm::adx;
    }
    if (startsCabrilloLog(start)) {
        return UnreadForm::cabrillo;
    }
    return std::nullopt;
}

}  // namespace meridox
