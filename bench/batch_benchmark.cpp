// The batch form on many logs in one directory: the time per log must stay
// flat from a hundred logs to thousands, once with new data files and once
// replacing them with -f. Each data file is flushed to the disk (fsync)
// before it is renamed into place, so the time per log holds that flush.
// Prints microseconds per log for each size, and the ratio of the largest
// size's time per log to the smallest one's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 3;
constexpr int sizes[] = {100, 500, 1000, 2000, 4000, 6000};

const std::string logText =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
    "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n"
    "07.09.1996   14:07   QQ2CBA/P       59002     57011     JO54VC      663\r\n";

// The name of the k-th log: each has a date of its own, so each its own data file.
std::string logName(int k)
{
    const int day = 1 + k % 28;
    const int month = 1 + (k / 28) % 12;
    const int year = (k / (28 * 12)) % 100;
    char name[16];
    (void)std::snprintf(name, sizeof name, "%02d%02d%02d01.log", day, month, year);
    return name;
}

// Seconds that one batch run over the logs takes.
double runBatch(const fs::path& directory, const std::vector<std::string>& logs, bool force)
{
    std::vector<std::string> arguments = {MERIDOX_BINARY, "-q"};
    if (force) {
        arguments.emplace_back("-f");
    }
    arguments.insert(arguments.end(), logs.begin(), logs.end());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The child must not write this process's buffered lines again.
    (void)std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(directory.c_str()) != 0 || std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "r", stdin) == nullptr) {
            _exit(126);
        }
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("batch run failed");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    const fs::path directory =
        fs::temp_directory_path() / ("meridox-batch-" + std::to_string(::getpid()));
    std::vector<double> fresh;
    std::vector<double> forced;
    for (const int size : sizes) {
        fs::remove_all(directory);
        fs::create_directory(directory);
        std::vector<std::string> logs;
        for (int k = 0; k < size; ++k) {
            logs.push_back(logName(k));
            std::ofstream(directory / logs.back(), std::ios::binary) << logText;
        }
        std::vector<double> freshRounds;
        std::vector<double> forcedRounds;
        for (int round = 0; round < rounds; ++round) {
            for (const auto& entry : fs::directory_iterator(directory)) {
                if (entry.path().extension() == ".DAT") {
                    fs::remove(entry.path());
                }
            }
            freshRounds.push_back(runBatch(directory, logs, false));
            forcedRounds.push_back(runBatch(directory, logs, true));
        }
        fresh.push_back(median(freshRounds) / size);
        forced.push_back(median(forcedRounds) / size);
        std::printf("%5d logs: %8.1f us per log new, %8.1f us per log with -f\n", size,
                    fresh.back() * 1e6, forced.back() * 1e6);
    }
    fs::remove_all(directory);
    std::printf("time per log at %d logs against %d: %.2f new, %.2f with -f\n", sizes[5], sizes[0],
                fresh.back() / fresh.front(), forced.back() / forced.front());
    return 0;
}
