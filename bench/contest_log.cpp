#include "bench/contest_log.hpp"

#include <array>
#include <cstdio>
#include <string>

namespace meridox::bench {

namespace {

constexpr std::array<const char*, 6> reports = {"59", "59", "57", "55", "599", "53"};
constexpr long minutesPerDay = 24L * 60;
constexpr int firstMinute = 14 * 60;

}  // namespace

std::uint32_t ContactLines::draw(std::uint32_t range)
{
    // A plain LCG: the same log on every standard library.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % range;
}

Contact ContactLines::nextContact()
{
    const long index = index_++;
    const long minute = firstMinute + index / 2;
    Contact contact;
    contact.day = 7 + (minute / minutesPerDay) % 21;
    contact.timeOfDay = minute % minutesPerDay;

    contact.call = "QQ";
    contact.call += static_cast<char>('0' + draw(10));
    const std::uint32_t suffixLength = 2 + draw(3);
    for (std::uint32_t k = 0; k < suffixLength; ++k) {
        contact.call += static_cast<char>('A' + draw(26));
    }
    const std::uint32_t portable = draw(20);
    if (portable < 2) {
        contact.call += "/P";
    } else if (portable == 2) {
        contact.call += "/M";
    }

    // Serials stay below 10000: a fifth digit would not fit the window.
    contact.reportGiven = reports[draw(reports.size())];
    contact.serialGiven = index % 9999 + 1;
    // Drawn one after the other: the order of function arguments is open.
    contact.reportReceived = reports[draw(reports.size())];
    contact.serialReceived = 1 + draw(2000);

    // Fields I to K and N to O: central Europe and around it.
    contact.locator = {static_cast<char>('I' + draw(3)),  static_cast<char>('N' + draw(2)),
                       static_cast<char>('0' + draw(10)), static_cast<char>('0' + draw(10)),
                       static_cast<char>('A' + draw(24)), static_cast<char>('A' + draw(24))};
    contact.distance = 5 + draw(1500);
    return contact;
}

std::string ContactLines::next()
{
    return columnLine(nextContact());
}

std::string columnLine(const Contact& contact)
{
    char givenText[16];
    char receivedText[16];
    (void)std::snprintf(givenText, sizeof givenText, "%s%03ld", contact.reportGiven,
                        contact.serialGiven);
    (void)std::snprintf(receivedText, sizeof receivedText, "%s%03u", contact.reportReceived,
                        contact.serialReceived);
    char line[128];
    (void)std::snprintf(line, sizeof line, "%02ld.09.1996   %02ld:%02ld   %-15s%-10s%-10s%-12s%u",
                        contact.day, contact.timeOfDay / 60, contact.timeOfDay % 60,
                        contact.call.c_str(), givenText, receivedText, contact.locator.c_str(),
                        contact.distance);
    return line;
}

std::string ediRecord(const Contact& contact)
{
    char line[128];
    (void)std::snprintf(line, sizeof line, "9609%02ld;%02ld%02ld;%s;1;%s;%03ld;%s;%03u;;%s;%u;;;;",
                        contact.day, contact.timeOfDay / 60, contact.timeOfDay % 60,
                        contact.call.c_str(), contact.reportGiven, contact.serialGiven,
                        contact.reportReceived, contact.serialReceived, contact.locator.c_str(),
                        contact.distance);
    return line;
}

std::string ediHeader(long contacts)
{
    return "[REG1TEST;1]\r\n"
           "TName=Benchmark Contest\r\n"
           "TDate=19960907;19960927\r\n"
           "PCall=QQ0QQQ/P\r\n"
           "PWWLo=JN58TD\r\n"
           "PBand=144 MHz\r\n"
           "[Remarks]\r\n"
           "[QSORecords;" +
           std::to_string(contacts) + "]\r\n";
}

std::string pageHeader(long page)
{
    return "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
           "                                                        QRG: 144 MHz\r\n"
           "Seite     : " +
           std::to_string(page) +
           "\r\n"
           "\r\n"
           "           |  Zeit |              | RST u. QSO Nummer |         | Punkte\r\n"
           "Datum      |  utc  | Rufzeichen   | gegeben | erhalt. | WW Loc. |   km\r\n"
           "------------------------------------------------------------------------\r\n";
}

}  // namespace meridox::bench
