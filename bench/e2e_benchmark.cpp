// End to end: the real converter on a full-size contest log, against a floor
// program that moves the same bytes the same way without looking at them.
// Prints contacts per second for both, the ratio of their median times, and
// the converter's peak memory for a small and for the full log. Then the same
// contacts as an EDI log against the column log, side by side.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/contest_log.hpp"

namespace {

// One run reads at most this many items (lines), headers included.
constexpr long fullLogLines = 200000;
constexpr long smallLogContacts = 1000;
constexpr int rounds = 11;
constexpr double timeTarget = 1.6;
constexpr double ediTimeTarget = 1.2;
constexpr long memoryTargetKiB = 1024;

struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ChildRun {
    double seconds = 0;
    long maxRssKiB = 0;
};

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Writes through a small buffer, so that this process stays small: a child
// inherits the parent's resident pages until it executes its program.
class FileWriter {
public:
    explicit FileWriter(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
    {
        if (fd_ < 0) {
            throw Failed(systemError(path));
        }
    }
    ~FileWriter() { (void)::close(fd_); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void operator()(const std::string& text)
    {
        buffer_ += text;
        if (buffer_.size() >= 1 << 16) {
            flush();
        }
    }
    void flush()
    {
        std::size_t done = 0;
        while (done < buffer_.size()) {
            const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (written <= 0) {
                throw Failed(systemError("writing the log"));
            }
            done += static_cast<std::size_t>(written);
        }
        buffer_.clear();
    }

private:
    int fd_;
    std::string buffer_;
};

long writeLog(const std::string& path, long maxContacts, long maxLines)
{
    FileWriter writer(path);
    const long contacts = meridox::bench::writeContestLog(maxContacts, maxLines, writer);
    writer.flush();
    return contacts;
}

void writeEdiLog(const std::string& path, long contacts)
{
    FileWriter writer(path);
    meridox::bench::writeEdiLog(contacts, writer);
    writer.flush();
}

// Calls visit(data, size) for the file's bytes, chunk by chunk.
template <typename Visit>
void readChunks(const std::string& path, Visit&& visit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Failed(systemError(path));
    }
    std::vector<char> chunk(std::size_t{1} << 16);
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0) {
            (void)::close(fd);
            throw Failed(systemError(path));
        }
        if (count == 0) {
            break;
        }
        visit(chunk.data(), static_cast<std::size_t>(count));
    }
    (void)::close(fd);
}

ChildRun runChild(const std::vector<std::string>& arguments, const std::string& input,
                  const std::string& output)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw Failed(systemError("fork"));
    }
    if (pid == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw Failed(systemError("wait4"));
        }
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw Failed(arguments[0] + " ended with status " + std::to_string(status));
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// Every timed run starts alike: no target file yet, as when a script
// converts a log, and no write-back of an earlier run still under way, which
// would make the next one wait in the kernel.
void startAfresh(const std::string& target)
{
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    ::sync();
}

struct TargetShape {
    long lines = 0;
    long textBytes = 0;  // without the line ends
};

// Every line ended by CR LF, the two header lines first, then one record of
// fifteen fields per contact: a cut or broken run cannot pass for a fast one.
TargetShape checkTarget(const std::string& path, long contacts)
{
    TargetShape shape;
    std::string line;
    bool wellFormed = true;
    readChunks(path, [&](const char* data, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k) {
            if (data[k] != '\n') {
                line += data[k];
                continue;
            }
            ++shape.lines;
            if (line.empty() || line.back() != '\r') {
                wellFormed = false;
            } else {
                line.pop_back();
            }
            const auto fields = std::count(line.begin(), line.end(), ';') + 1;
            if (shape.lines == 1) {
                wellFormed = wellFormed && line.rfind("ZVDAT;2;", 0) == 0;
            } else if (shape.lines > 2) {
                wellFormed = wellFormed && fields == 15;
            }
            shape.textBytes += static_cast<long>(line.size());
            line.clear();
        }
    });
    if (!wellFormed || !line.empty() || shape.lines != contacts + 2) {
        throw Failed(path + ": expected " + std::to_string(contacts) + " records and 2 header " +
                     "lines, found " + std::to_string(shape.lines) + " lines" +
                     (wellFormed && line.empty() ? "" : " (malformed)"));
    }
    return shape;
}

struct ConsoleShape {
    long lines = 0;
    long bytes = 0;
};

ConsoleShape measureTranscript(const std::string& path)
{
    ConsoleShape shape;
    readChunks(path, [&](const char* data, std::size_t size) {
        shape.bytes += static_cast<long>(size);
        shape.lines += static_cast<long>(std::count(data, data + size, '\n'));
    });
    return shape;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct MemoryAt {
    long contacts = 0;
    long peakKiB = 0;
};

// The peak memory for a small and for the full log, and whether its growth
// stays below the target.
void printMemory(const char* title, MemoryAt small, MemoryAt full)
{
    const long growth = full.peakKiB - small.peakKiB;
    std::printf("%s\n", title);
    std::printf("  %6ld contacts  %6ld KiB\n", small.contacts, small.peakKiB);
    std::printf("  %6ld contacts  %6ld KiB\n", full.contacts, full.peakKiB);
    std::printf("  growth %ld KiB  (target < %ld KiB: %s)\n", growth, memoryTargetKiB,
                growth < memoryTargetKiB ? "met" : "missed");
}

struct EdiComparison {
    std::string converter;
    std::string columnLog;
    std::string fullEdi;
    std::string smallEdi;
    std::string target;
    std::string keys;
};

// The same contacts as a column log and as an EDI log, alternating, each
// target checked.
void compareEdi(const EdiComparison& paths, long contacts, long smallContacts)
{
    std::vector<double> columnTimes;
    std::vector<double> ediTimes;
    long fullRssKiB = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool columnFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            startAfresh(paths.target);
            const bool column = (turn == 0) == columnFirst;
            const ChildRun child =
                runChild({paths.converter, column ? paths.columnLog : paths.fullEdi, paths.target},
                         paths.keys, "/dev/null");
            (column ? columnTimes : ediTimes).push_back(child.seconds);
            if (!column) {
                fullRssKiB = std::max(fullRssKiB, child.maxRssKiB);
            }
            (void)checkTarget(paths.target, contacts);
        }
    }
    const ChildRun small =
        runChild({paths.converter, paths.smallEdi, paths.target}, paths.keys, "/dev/null");
    (void)checkTarget(paths.target, smallContacts);
    const double columnTime = median(columnTimes);
    const double ediTime = median(ediTimes);
    const double ratio = ediTime / columnTime;
    std::printf("the same %ld contacts as an EDI log, medians of %d runs each, alternating\n",
                contacts, rounds);
    std::printf("  column log %8.3f s\n", columnTime);
    std::printf("  EDI log    %8.3f s\n", ediTime);
    std::printf("  ratio EDI/column  %.2f  (target <= %.1f: %s)\n", ratio, ediTimeTarget,
                ratio <= ediTimeTarget ? "met" : "missed");
    printMemory("peak resident memory for the EDI log", {smallContacts, small.maxRssKiB},
                {contacts, fullRssKiB});
}

int run()
{
    const char* base = std::getenv("TMPDIR");
    const std::string dirTemplate =
        (base != nullptr && *base != '\0' ? std::string(base) : "/tmp") + "/meridox-e2e-XXXXXX";
    std::vector<char> dirName(dirTemplate.begin(), dirTemplate.end());
    dirName.push_back('\0');
    if (::mkdtemp(dirName.data()) == nullptr) {
        throw Failed(systemError("mkdtemp"));
    }
    const std::filesystem::path dir(dirName.data());
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dir};

    const std::string converter = MERIDOX_BINARY;
    const std::string floorProgram = MERIDOX_FLOOR_BINARY;
    const std::string keys = (dir / "keys").string();
    const std::string fullLog = (dir / "full.log").string();
    const std::string smallLog = (dir / "small.log").string();
    const std::string fullEdi = (dir / "full.edi").string();
    const std::string smallEdi = (dir / "small.edi").string();
    const std::string target = (dir / "target.DAT").string();
    const std::string transcript = (dir / "transcript.txt").string();
    {
        FileWriter keyWriter(keys);
        keyWriter("\nC\n");  // Enter at the help screen, scoring group C
        keyWriter.flush();
    }
    const long contacts = writeLog(fullLog, fullLogLines, fullLogLines);
    const long smallContacts = writeLog(smallLog, smallLogContacts, fullLogLines);
    writeEdiLog(fullEdi, contacts);
    writeEdiLog(smallEdi, smallContacts);

    // A first run of each gives the shapes the floor must reproduce.
    (void)runChild({converter, fullLog, target}, keys, transcript);
    const TargetShape targetShape = checkTarget(target, contacts);
    const ConsoleShape consoleShape = measureTranscript(transcript);
    const std::vector<std::string> floorCommand = {floorProgram,
                                                   fullLog,
                                                   target,
                                                   std::to_string(targetShape.lines),
                                                   std::to_string(targetShape.textBytes),
                                                   std::to_string(consoleShape.lines),
                                                   std::to_string(consoleShape.bytes)};
    (void)runChild(floorCommand, keys, transcript);
    if (measureTranscript(transcript).bytes != consoleShape.bytes) {
        throw Failed("the floor wrote another console size");
    }

    std::vector<double> converterTimes;
    std::vector<double> floorTimes;
    long fullRssKiB = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternating the order spreads any drift of the machine over both.
        const bool converterFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            startAfresh(target);
            if ((turn == 0) == converterFirst) {
                const ChildRun child = runChild({converter, fullLog, target}, keys, "/dev/null");
                converterTimes.push_back(child.seconds);
                fullRssKiB = std::max(fullRssKiB, child.maxRssKiB);
                (void)checkTarget(target, contacts);
            } else {
                floorTimes.push_back(runChild(floorCommand, keys, "/dev/null").seconds);
            }
        }
    }
    const ChildRun small = runChild({converter, smallLog, target}, keys, "/dev/null");
    (void)checkTarget(target, smallContacts);

    const double converterTime = median(converterTimes);
    const double floorTime = median(floorTimes);
    const double ratio = converterTime / floorTime;
    const auto perSecond = [&](double seconds) { return static_cast<double>(contacts) / seconds; };
    std::printf(
        "log: %ld contacts on %ld lines (the most items one run reads), %ld records "
        "checked after every run\n",
        contacts, fullLogLines, contacts);
    std::printf("medians of %d runs each, alternating\n", rounds);
    const auto [converterLow, converterHigh] =
        std::minmax_element(converterTimes.begin(), converterTimes.end());
    const auto [floorLow, floorHigh] = std::minmax_element(floorTimes.begin(), floorTimes.end());
    std::printf("  converter  %8.3f s  %10.0f contacts/s  (runs %.3f to %.3f s)\n", converterTime,
                perSecond(converterTime), *converterLow, *converterHigh);
    std::printf("  floor      %8.3f s  %10.0f contacts/s  (runs %.3f to %.3f s)\n", floorTime,
                perSecond(floorTime), *floorLow, *floorHigh);
    std::printf("  ratio converter/floor  %.2f  (target <= %.1f: %s)\n", ratio, timeTarget,
                ratio <= timeTarget ? "met" : "missed");
    printMemory("peak resident memory of the converter", {smallContacts, small.maxRssKiB},
                {contacts, fullRssKiB});
    compareEdi({converter, fullLog, fullEdi, smallEdi, target, keys}, contacts, smallContacts);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // --log PATH only writes the full log, for profiling or tracing by hand.
        if (argc == 3 && std::strcmp(argv[1], "--log") == 0) {
            (void)writeLog(argv[2], fullLogLines, fullLogLines);
            return 0;
        }
        // --edi-log PATH writes the same contacts as an EDI log.
        if (argc == 3 && std::strcmp(argv[1], "--edi-log") == 0) {
            const long contacts =
                meridox::bench::writeContestLog(fullLogLines, fullLogLines, [](const auto&) {});
            writeEdiLog(argv[2], contacts);
            return 0;
        }
        if (argc != 1) {
            (void)std::fprintf(stderr, "usage: meridox_e2e_bench [--log PATH | --edi-log PATH]\n");
            return 2;
        }
        return run();
    } catch (const std::exception& error) {
        (void)std::fprintf(stderr, "meridox_e2e_bench: %s\n", error.what());
        return 1;
    }
}
