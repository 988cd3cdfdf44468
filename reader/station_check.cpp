#include "reader/station_check.hpp"

#include "text/record_fields.hpp"

namespace meridox {

std::string_view stationFault(const Text& ownCall, const Text& ownLocator)
{
    if (breaksRecord(ownCall) || breaksRecord(ownLocator)) {
        return "Fehler: Rufzeichen oder Locator mit ; oder Zeilenende";
    }
    if (holdsControlByte(ownCall) || holdsControlByte(ownLocator)) {
        return "Fehler: Rufzeichen oder Locator mit Steuerzeichen";
    }
    return {};
}

}  // namespace meridox
