// How fast the steps of one contact go: reading items, parsing a contact
// line or the same contact as an EDI record, distance and bearing, the
// record text and the console lines. Each benchmark cycles through lines of
// a generated log, so that calls, serials and locators vary as in a real
// one; "per_contact" is the time per contact (per line for the item reading).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/contest_log.hpp"
#include "console/console.hpp"
#include "convert/column_log.hpp"
#include "convert/edi_log.hpp"
#include "files/source_file.hpp"
#include "geo/distance_bearing.hpp"
#include "reader/column_item_reader.hpp"
#include "reader/edi_record.hpp"
#include "reader/qso_line_parser.hpp"
#include "text/number_conversion.hpp"
#include "writer/qso_record.hpp"

namespace {

const meridox::Text ownLocator = "JN58TD";
constexpr std::size_t sampleCount = 256;  // a power of two, for cheap cycling

// The benchmark's contacts as EDI record lines.
std::vector<meridox::Text> ediRecords()
{
    meridox::bench::ContactLines generator;
    std::vector<meridox::Text> records;
    for (std::size_t k = 0; k < sampleCount; ++k) {
        records.push_back(meridox::bench::ediRecord(generator.nextContact()));
    }
    return records;
}

const std::vector<meridox::Text>& sampleLines()
{
    static const std::vector<meridox::Text> lines = [] {
        meridox::bench::ContactLines generator;
        std::vector<meridox::Text> result;
        for (std::size_t k = 0; k < sampleCount; ++k) {
            result.push_back(generator.next());
        }
        return result;
    }();
    return lines;
}

std::vector<meridox::QsoFields> sampleFields()
{
    std::vector<meridox::QsoFields> fields;
    for (const meridox::Text& line : sampleLines()) {
        fields.push_back(meridox::parseQsoLine(line).contact);
    }
    return fields;
}

void countPerContact(benchmark::State& state, std::int64_t contacts)
{
    state.SetItemsProcessed(contacts);
    state.counters["per_contact"] = benchmark::Counter(
        static_cast<double>(contacts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void parseContactLine(benchmark::State& state)
{
    const auto& lines = sampleLines();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::parseQsoLine(lines[k]));
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(parseContactLine);

// The same contacts as EDI records.
void parseEdiRecord(benchmark::State& state)
{
    const std::vector<meridox::Text> records = ediRecords();
    const std::optional<meridox::ContestDay> firstDay = meridox::ContestDay{1996, 9, 7};
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::parseEdiRecord(records[k], firstDay));
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(parseEdiRecord);

void distanceAndBearing(benchmark::State& state)
{
    const auto fields = sampleFields();
    meridox::DistanceState distance;
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            meridox::computeDistanceBearing(ownLocator, fields[k].contactLocator, distance));
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(distanceAndBearing);

void recordText(benchmark::State& state)
{
    const auto fields = sampleFields();
    meridox::RecordLine record;
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::formatQsoRecord(fields[k], 303, 337, record));
        benchmark::DoNotOptimize(record);
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(recordText);

// One contact line from its item to the lines it gives: parse, distance and
// bearing, record.
void contactItem(benchmark::State& state)
{
    const auto& lines = sampleLines();
    meridox::ColumnLog conversion(meridox::ScoringGroup::fallback());
    meridox::ItemOutcome outcome;
    conversion.take("Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1", false,
                    outcome);
    std::size_t k = 0;
    for (auto _ : state) {
        outcome.clear();
        conversion.take(lines[k], false, outcome);
        benchmark::DoNotOptimize(outcome);
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(contactItem);

// The same contacts as EDI record lines, from the line to the lines it gives.
void ediContactItem(benchmark::State& state)
{
    const std::vector<meridox::Text> records = ediRecords();
    meridox::EdiLog conversion(meridox::ScoringGroup::fallback(), meridox::LetterSource::given);
    meridox::ItemOutcome outcome;
    for (const char* line : {"[REG1TEST;1]", "TDate=19960907;19960908", "PCall=QQ0QQQ/P",
                             "PWWLo=JN58TD", "PBand=144 MHz", "[QSORecords;1000000]"}) {
        conversion.take(line, outcome);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        outcome.clear();
        conversion.take(records[k], outcome);
        benchmark::DoNotOptimize(outcome);
        k = (k + 1) % sampleCount;
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(ediContactItem);

// The two serials of a contact as they are written: digits keep their digits.
void serialNumberTexts(benchmark::State& state)
{
    meridox::FieldText sent;
    meridox::FieldText received;
    for (auto _ : state) {
        meridox::writtenNumberOfText("0042", sent);
        meridox::writtenNumberOfText("027", received);
        benchmark::DoNotOptimize(sent);
        benchmark::DoNotOptimize(received);
    }
    countPerContact(state, state.iterations());
}
BENCHMARK(serialNumberTexts);

// Both lines a contact shows, through a console whose output goes nowhere.
void consoleLines(benchmark::State& state)
{
    const auto& lines = sampleLines();
    const auto fields = sampleFields();
    std::vector<meridox::Text> records;
    records.reserve(fields.size());
    meridox::RecordLine record;
    for (const auto& field : fields) {
        (void)meridox::formatQsoRecord(field, 303, 337, record);
        records.emplace_back(record.view());
    }
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    {
        meridox::Console console(-1, nowhere, 80);
        std::size_t k = 0;
        for (auto _ : state) {
            console.showLine(lines[k]);
            console.showLine(records[k]);
            k = (k + 1) % sampleCount;
        }
    }
    ::close(nowhere);
    countPerContact(state, state.iterations());
}
BENCHMARK(consoleLines);

void readItems(benchmark::State& state)
{
    char path[] = "/tmp/meridox-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    std::string content;
    meridox::bench::writeContestLog(10000, 1 << 30,
                                    [&](const std::string& piece) { content += piece; });
    if (fd < 0 ||
        ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    ::close(fd);
    std::int64_t items = 0;
    for (auto _ : state) {
        meridox::SourceFile source;
        source.open(meridox::Text(path));
        meridox::ColumnItemReader reader(source);
        while (reader.next().kind == meridox::ReadResult::Kind::item) {
            ++items;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(content.size()));
    countPerContact(state, items);
    (void)std::remove(path);
}
BENCHMARK(readItems);

}  // namespace
