// The floor of a conversion: the same bytes moved the same way as the
// converter moves them, with nothing looked at. It reads the source with the
// source file's buffer size, writes every target line with one write of one
// buffer (text and CR LF), sends the console bytes out in the console's
// flush sizes, and flushes the target to the disk at the end, as the
// converter does before it renames its file into place.
//
//   meridox_e2e_floor SOURCE TARGET TARGET_LINES TARGET_BYTES CONSOLE_LINES CONSOLE_BYTES
//
// TARGET_BYTES counts the line texts without CR LF, CONSOLE_BYTES everything
// including the LFs; the bytes are spread evenly over the lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t sourceBufferSize = std::size_t{64} * 1024;
constexpr std::size_t consoleFlushThreshold = 16384;

// Line k of count lines sharing total bytes evenly.
long evenShare(long total, long count, long k)
{
    return total / count + (k < total % count ? 1 : 0);
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

class Floor {
public:
    Floor(int target, long targetLines, long targetBytes, long consoleLines, long consoleBytes)
        : target_(target),
          targetLines_(targetLines),
          targetBytes_(targetBytes),
          consoleLines_(consoleLines),
          consoleText_(consoleBytes - consoleLines),
          pattern_(4096, 'x')
    {
    }

    // Emits the share of lines that belongs to the first `fraction` of the source.
    bool emitUpTo(double fraction)
    {
        const auto targetDue = static_cast<long>(fraction * static_cast<double>(targetLines_));
        for (; targetDone_ < targetDue; ++targetDone_) {
            if (!targetLine(evenShare(targetBytes_, targetLines_, targetDone_))) {
                return false;
            }
        }
        const auto consoleDue = static_cast<long>(fraction * static_cast<double>(consoleLines_));
        for (; consoleDone_ < consoleDue; ++consoleDone_) {
            consoleLine(evenShare(consoleText_, consoleLines_, consoleDone_));
            if (console_.size() >= consoleFlushThreshold) {
                if (!writeAll(STDOUT_FILENO, console_.data(), console_.size())) {
                    return false;
                }
                console_.clear();
            }
        }
        return true;
    }

    bool finish()
    {
        return emitUpTo(1.0) && writeAll(STDOUT_FILENO, console_.data(), console_.size());
    }

private:
    // Text and CR LF from one buffer, as the converter writes a record.
    bool targetLine(long length)
    {
        const auto size = static_cast<std::size_t>(length);
        line_.assign(pattern_.data(), size);
        line_ += "\r\n";
        return ::write(target_, line_.data(), line_.size()) == length + 2;
    }

    void consoleLine(long length)
    {
        console_.append(pattern_.data(), static_cast<std::size_t>(length));
        console_ += '\n';
    }

    int target_;
    long targetLines_;
    long targetBytes_;
    long consoleLines_;
    long consoleText_;
    long targetDone_ = 0;
    long consoleDone_ = 0;
    std::string pattern_;
    std::string line_;
    std::string console_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        (void)std::fprintf(stderr,
                           "usage: %s SOURCE TARGET TARGET_LINES TARGET_BYTES CONSOLE_LINES "
                           "CONSOLE_BYTES\n",
                           argv[0]);
        return 2;
    }
    const long targetLines = std::atol(argv[3]);
    const long targetBytes = std::atol(argv[4]);
    const long consoleLines = std::atol(argv[5]);
    const long consoleBytes = std::atol(argv[6]);
    if (targetLines <= 0 || consoleLines <= 0 || targetBytes / targetLines > 4000 ||
        (consoleBytes - consoleLines) / consoleLines > 4000) {
        (void)std::fprintf(stderr, "%s: line counts or lengths out of range\n", argv[0]);
        return 2;
    }
    const int source = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int target = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    struct stat status {};
    if (source < 0 || target < 0 || ::fstat(source, &status) != 0 || status.st_size <= 0) {
        std::perror(argv[0]);
        return 1;
    }

    Floor floor(target, targetLines, targetBytes, consoleLines, consoleBytes);
    std::vector<char> buffer(sourceBufferSize);
    long long readSoFar = 0;
    for (;;) {
        const ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count < 0) {
            std::perror(argv[0]);
            return 1;
        }
        if (count == 0) {
            break;
        }
        readSoFar += count;
        if (!floor.emitUpTo(static_cast<double>(readSoFar) / static_cast<double>(status.st_size))) {
            std::perror(argv[0]);
            return 1;
        }
    }
    if (!floor.finish()) {
        std::perror(argv[0]);
        return 1;
    }
    ::close(source);
    return ::fsync(target) == 0 && ::close(target) == 0 ? 0 : 1;
}
