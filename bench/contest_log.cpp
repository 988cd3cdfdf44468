#include "bench/contest_log.hpp"

#include <array>
#include <cstdio>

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

std::string ContactLines::next()
{
    const long index = index_++;
    const long minute = firstMinute + index / 2;
    const long day = 7 + (minute / minutesPerDay) % 21;
    const long timeOfDay = minute % minutesPerDay;

    std::string call = "QQ";
    call += static_cast<char>('0' + draw(10));
    const std::uint32_t suffixLength = 2 + draw(3);
    for (std::uint32_t k = 0; k < suffixLength; ++k) {
        call += static_cast<char>('A' + draw(26));
    }
    const std::uint32_t portable = draw(20);
    if (portable < 2) {
        call += "/P";
    } else if (portable == 2) {
        call += "/M";
    }

    // Serials stay below 10000: a fifth digit would not fit the window.
    char givenText[16];
    char receivedText[16];
    (void)std::snprintf(givenText, sizeof givenText, "%s%03ld", reports[draw(reports.size())],
                        index % 9999 + 1);
    // Drawn one after the other: the order of function arguments is open.
    const char* receivedReport = reports[draw(reports.size())];
    const std::uint32_t receivedSerial = 1 + draw(2000);
    (void)std::snprintf(receivedText, sizeof receivedText, "%s%03u", receivedReport,
                        receivedSerial);

    // Fields I to K and N to O: central Europe and around it.
    char locator[7] = {static_cast<char>('I' + draw(3)),
                       static_cast<char>('N' + draw(2)),
                       static_cast<char>('0' + draw(10)),
                       static_cast<char>('0' + draw(10)),
                       static_cast<char>('A' + draw(24)),
                       static_cast<char>('A' + draw(24)),
                       '\0'};

    char line[128];
    (void)std::snprintf(line, sizeof line, "%02ld.09.1996   %02ld:%02ld   %-15s%-10s%-10s%-12s%u",
                        day, timeOfDay / 60, timeOfDay % 60, call.c_str(), givenText, receivedText,
                        locator, 5 + draw(1500));
    return line;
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
