#pragma once

#include <cstdint>
#include <string>

// Source logs for the benchmarks, shaped like a contest station's printout:
// every page starts with the header block, two blank lines end it. Every
// contact line is well formed, so each one gives a record.
namespace meridox::bench {

inline constexpr long contactsPerPage = 50;

// What one contact of a benchmark log holds, whatever form it is written in.
struct Contact {
    long day = 0;        // of September 1996
    long timeOfDay = 0;  // minutes
    std::string call;
    const char* reportGiven = "";
    long serialGiven = 0;
    const char* reportReceived = "";
    std::uint32_t serialReceived = 0;
    std::string locator;
    std::uint32_t distance = 0;
};

// The contact as a column log's line and as an EDI record, without line end.
std::string columnLine(const Contact& contact);
std::string ediRecord(const Contact& contact);

// The header of an EDI log up to its "[QSORecords;N]" line, lines ended by CR LF.
std::string ediHeader(long contacts);

// A deterministic stream of contacts; the same seed gives the same log.
class ContactLines {
public:
    explicit ContactLines(std::uint32_t seed = 1) : state_(seed) {}
    [[nodiscard]] Contact nextContact();
    // The next contact line, without its line end.
    std::string next();

private:
    std::uint32_t draw(std::uint32_t range);
    std::uint64_t state_;
    long index_ = 0;
};

// Page header block lines; page counts from 1.
std::string pageHeader(long page);

// Writes the log through sink(const std::string&) piece by piece, every line
// ended by CR LF. Stops after maxContacts contacts or before a line that
// would exceed maxLines lines; returns the number of contact lines.
template <typename Sink>
long writeContestLog(long maxContacts, long maxLines, Sink&& sink)
{
    ContactLines contacts;
    long lines = 0;
    long written = 0;
    for (long page = 1; written < maxContacts; ++page) {
        const std::string header = pageHeader(page);
        long headerLines = 0;
        for (const char c : header) {
            headerLines += c == '\n' ? 1 : 0;
        }
        const long separatorLines = page > 1 ? 2 : 0;
        if (lines + separatorLines + headerLines + 1 > maxLines) {
            break;
        }
        if (page > 1) {
            sink(std::string("\r\n\r\n"));
        }
        sink(header);
        lines += separatorLines + headerLines;
        for (long k = 0; k < contactsPerPage && written < maxContacts && lines < maxLines; ++k) {
            sink(contacts.next() + "\r\n");
            ++lines;
            ++written;
        }
    }
    return written;
}

// The same contacts as writeContestLog gives, as an EDI log: its header, one
// record a line, the end line; every line ended by CR LF.
template <typename Sink>
void writeEdiLog(long contacts, Sink&& sink)
{
    ContactLines generator;
    sink(ediHeader(contacts));
    for (long k = 0; k < contacts; ++k) {
        sink(ediRecord(generator.nextContact()) + "\r\n");
    }
    sink(std::string("[END;meridox_e2e_bench]\r\n"));
}

}  // namespace meridox::bench
