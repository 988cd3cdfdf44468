// How fast the pieces of one contact go: reading items, parsing a line,
// distance and bearing, number texts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/number_conversion.hpp"
#include "common/source_file.hpp"
#include "geo/distance_bearing.hpp"
#include "reader/qso_line_parser.hpp"

namespace {

const meridox::Text contactLine =
    "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325";

void parseContactLine(benchmark::State& state)
{
    meridox::DistanceState distance;
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::parseQsoLine(contactLine, "JN58TD", distance));
    }
}
BENCHMARK(parseContactLine);

void distanceAndBearing(benchmark::State& state)
{
    meridox::DistanceState distance;
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::computeDistanceBearing("JN58TD", "IN98FD", distance));
    }
}
BENCHMARK(distanceAndBearing);

void numberTexts(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(meridox::numberToText(meridox::textToNumber("0042")));
    }
}
BENCHMARK(numberTexts);

void readItems(benchmark::State& state)
{
    char path[] = "/tmp/meridox-bench-XXXXXX";
    const int fd = mkstemp(path);
    std::string content;
    for (int i = 0; i < 10000; ++i) {
        content += "  " + contactLine + "\r\n";
    }
    if (fd < 0 ||
        write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    close(fd);
    for (auto _ : state) {
        meridox::SourceFile source;
        source.open(path);
        long items = 0;
        try {
            for (;;) {
                benchmark::DoNotOptimize(source.readItem());
                ++items;
            }
        } catch (const std::exception&) {
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(content.size()));
    std::remove(path);
}
BENCHMARK(readItems);

}  // namespace
