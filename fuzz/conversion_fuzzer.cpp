// Any bytes as a source log, through the whole conversion of a command-line
// run: the target file must hold whole CR LF lines, the header of what the run
// recognised, and exactly the records that its format gives unit by unit
// (item by item, or line by line for an EDI log).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion_run.hpp"
#include "common/failure.hpp"
#include "console/console.hpp"
#include "convert/item_limit.hpp"
#include "convert/log_formats.hpp"
#include "endings/error_trap.hpp"
#include "endings/exit_status.hpp"
#include "files/source_file.hpp"
#include "process/stop_request.hpp"
#include "reader/edi_lines.hpp"
#include "text/record_fields.hpp"

namespace {

using meridox::Text;

constexpr const char* scoringGroup = "C";
constexpr std::size_t recordSemicolons = 14;
constexpr std::size_t stationSemicolons = 20;
// Half the circumference of a sphere of radius 6368 km, rounded up.
constexpr long longestDistance = 20006;
// The quadrant rule works on an arc tangent of -90 to 90 degrees and may
// leave it as it is, so a bearing can be negative down to -90.
constexpr long smallestBearing = -90;
constexpr long largestBearing = 360;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

struct Paths {
    std::string directory;
    std::string source;
    std::string target;
};

const Paths& paths();

void removeScratchFiles()
{
    std::remove(paths().source.c_str());
    std::remove(paths().target.c_str());
    std::remove(paths().directory.c_str());
}

const Paths& paths()
{
    static const Paths made = [] {
        char pattern[] = "/tmp/meridox-fuzz-conversion-XXXXXX";
        check(mkdtemp(pattern) != nullptr, "temporary directory");
        return Paths{pattern, std::string(pattern) + "/a.log", std::string(pattern) + "/b.dat"};
    }();
    // Registered once the paths exist, so it runs before they are destroyed.
    static const bool cleanupRegistered = std::atexit(removeScratchFiles) == 0;
    (void)cleanupRegistered;
    return made;
}

int devNull()
{
    static const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    check(fd >= 0, "/dev/null");
    return fd;
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    check(in.good(), "target file exists");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t countOf(const Text& text, char wanted)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += c == wanted ? 1 : 0;
    }
    return count;
}

bool holdsLineBreak(const Text& text)
{
    return text.find_first_of("\r\n") != Text::npos;
}

std::vector<Text> fieldsOf(const Text& line)
{
    std::vector<Text> fields(1);
    for (const char c : line) {
        if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// A whole number as numberToText writes it, blank removed: no leading zero, no "-0".
bool isWholeNumber(const Text& text, long lowest, long largest)
{
    const bool negative = !text.empty() && text[0] == '-';
    const Text digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 6 || (digits[0] == '0' && text != "0")) {
        return false;
    }
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    return value >= lowest && value <= largest;
}

struct Expected {
    bool edi = false;
    bool headerFound = false;
    // Text behind the end mark, a quote that never closes, or fewer EDI
    // records than declared.
    bool incomplete = false;
    meridox::TargetHeaderLines header;
    std::vector<Text> records;
};

// The records of an item's or a line's outcome; a record with a ";" or a
// line end too many, or a control byte, is left out, as the file has no
// quoting.
void takeRecords(const meridox::ItemOutcome& outcome, Expected& expected)
{
    using namespace meridox;
    for (const OutcomeLine& line : outcome) {
        if (line.kind == OutcomeLine::Kind::record) {
            check(countOf(Text(line.text), ';') == recordSemicolons &&
                      !holdsLineBreak(Text(line.text)) && !holdsControlByte(Text(line.text)),
                  "no record with a field too many, a line end or a control byte");
            expected.records.emplace_back(line.text);
        }
    }
}

// The target as the pieces give it when the units of the source are handed
// on one by one, in the format that the look at its start finds.
Expected expectedTarget(const std::string& sourcePath)
{
    using namespace meridox;
    SourceFile source;
    source.open(sourcePath);
    const std::string_view start = source.lookAhead(formatLookLines, formatDecided);
    Expected expected;
    expected.edi = startsEdiLog(start);
    const std::unique_ptr<LogFormat> format =
        formatOfStart(start, *ScoringGroup::ofLetter(scoringGroup[0]));
    ItemOutcome outcome;
    for (long pass = 1; pass <= maxItems; ++pass) {
        const ReadResult read = format->read(source);
        // A quote still open at the end of the file leaves the source unread.
        expected.incomplete = expected.incomplete || read.unclosed;
        if (read.kind == ReadResult::Kind::tooLong) {
            format->passOver();
            continue;
        }
        outcome.clear();
        if (read.kind != ReadResult::Kind::item) {
            check(read.kind == ReadResult::Kind::endOfSource, "only end or an over-long unit");
            const bool cutShort = format->finish(outcome).kind == FormatEnd::Kind::recordsMissing;
            takeRecords(outcome, expected);
            expected.incomplete =
                expected.incomplete || cutShort || read.end == SourceEnd::textAfterEndMark;
            break;
        }
        format->take(read, outcome);
        if (outcome.headerFound) {
            expected.headerFound = true;
            expected.header = format->targetHeader();
        }
        takeRecords(outcome, expected);
    }
    return expected;
}

void checkRecord(const Text& line, bool edi)
{
    check(countOf(line, ';') == recordSemicolons, "record has 15 fields");
    const std::vector<Text> fields = fieldsOf(line);
    // An EDI date of YYMMDD may fall in the century after a TDate of 99yy.
    check(fields[0].size() == 8 || (edi && fields[0].size() == 9), "date of 8 characters");
    check(fields[7].empty(), "field 8 empty");
    // An EDI locator is its field as written, whatever it holds.
    check(!fields[8].empty() && (edi || (fields[8][0] >= 'A' && fields[8][0] <= 'X')),
          "contact locator");
    check(isWholeNumber(fields[9], 0, longestDistance), "distance in whole km on the globe");
    check(isWholeNumber(fields[10], smallestBearing, largestBearing), "bearing in whole degrees");
    for (std::size_t i = 11; i < fields.size(); ++i) {
        check(fields[i].empty(), "trailing fields empty");
    }
}

void checkTarget(const std::string& target, const meridox::ConversionResult& result,
                 const Expected& expected)
{
    const bool headerRecognised = result.targetWritten;
    check(headerRecognised == expected.headerFound, "header recognised as item by item");
    check(result.recordsWritten == static_cast<long>(expected.records.size()),
          "records counted as written");
    if (!headerRecognised) {
        check(target.empty(), "no header, no target lines");
        return;
    }
    check(target.size() >= 2 && target.compare(target.size() - 2, 2, "\r\n") == 0,
          "target ends with CR LF");

    std::vector<Text> lines;
    for (std::size_t start = 0; start < target.size();) {
        const std::size_t end = target.find("\r\n", start);
        check(end != std::string::npos, "every line ends with CR LF");
        lines.push_back(target.substr(start, end - start));
        check(!holdsLineBreak(lines.back()), "no bare CR or LF in a line");
        start = end + 2;
    }

    check(lines.size() >= 2, "two header lines");
    check(lines[0] == Text("ZVDAT;2;Kontest Wertungsgr. ") + scoringGroup, "first header line");
    check(lines[0] + "\r\n" == expected.header.first && lines[1] + "\r\n" == expected.header.second,
          "header lines as the format gives them");
    check(lines[1].starts_with(Text(scoringGroup) + ";") &&
              lines[1].ends_with(";;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1"),
          "second header line");
    check(countOf(lines[1], ';') == stationSemicolons, "second header line has 21 fields");

    check(lines.size() - 2 == expected.records.size(), "one line per complete contact");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        checkRecord(lines[i], expected.edi);
        check(lines[i] == expected.records[i - 2], "record as the pieces give it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace meridox;
    const Paths& p = paths();
    {
        std::ofstream out(p.source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        check(out.good(), "source written");
    }
    // A target left from the previous input must not pass for this one's.
    std::remove(p.target.c_str());

    RunFiles files;
    files.sourceName = p.source;
    files.targetName = p.target;
    files.shownSource = p.source;
    files.shownTarget = p.target;

    ConversionResult result;
    try {
        Console console(devNull(), devNull(), 80);
        result = convertFiles(console, files, *ScoringGroup::ofLetter(scoringGroup[0]));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "failure escaped the conversion: %s\n", failure.what());
        std::abort();
    } catch (const StopRequested&) {
        check(false, "no stop was requested");
    }
    check(result.end != RunEnd::namesRefused && result.end != RunEnd::fileRefused,
          "names accepted, files opened");
    // Both files are fine, so only the disk can end the run: a full /tmp is
    // the machine's fault and leaves nothing to check.
    if (result.end == RunEnd::writeFailure) {
        return 0;
    }
    const Expected expected = expectedTarget(p.source);
    const bool incomplete = exitStatusOf(result.end) == exitStatus::sourceIncomplete;
    check(incomplete == expected.incomplete,
          "incomplete only behind an end mark, an unclosed quote or a short EDI log");
    if (!expected.headerFound) {
        check(result.end == RunEnd::noHeader || result.end == RunEnd::utf16 || incomplete,
              "no header told");
        check(!std::ifstream(p.target).good(), "no header, no target left behind");
        return 0;
    }
    checkTarget(readWhole(p.target), result, expected);
    return 0;
}
