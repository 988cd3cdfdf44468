#include "convert/given_station.hpp"

namespace meridox {

Text completeFromGivenStation(Text& call, Text& locator, const GivenStation& given)
{
    Text line;
    if (!call.empty() && !locator.empty() && (call != given.call || locator != given.locator)) {
        line = "Fehler: das Log nennt " + call + "," + locator + ", --station " + given.call + "," +
               given.locator + " nicht genommen";
    }
    if (call.empty()) {
        call = given.call;
    }
    if (locator.empty()) {
        locator = given.locator;
    }
    return line;
}

}  // namespace meridox
