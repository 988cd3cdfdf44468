// Any bytes as keyboard input: the key decoder gives well-formed keys however
// the bytes arrive, and askLine on a pipe holding them gives the lines that
// the keys make, each taken whole up to the longest text, until the closed
// input stops it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "process/stop_request.hpp"

namespace {

using meridox::KeyDecoder;
using meridox::Text;
using Keys = std::vector<Text>;
using Outcome = KeyDecoder::Outcome;

constexpr std::size_t longestAnswer = meridox::LineEditor::longestAnswer;
constexpr unsigned char enterCode = meridox::keyCode::enter;
constexpr unsigned char backspaceCode = meridox::keyCode::backspace;
constexpr unsigned char escapeCode = meridox::keyCode::escape;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

void checkKey(const Text& key)
{
    check(key.size() == 1 || key.size() == 2, "a key is one or two characters");
    if (key.size() == 2) {
        check(key[0] == '\0', "a key without character starts with code 0");
        check(key[1] == static_cast<char>(meridox::keyCode::left) ||
                  key[1] == static_cast<char>(meridox::keyCode::otherWithoutCharacter) ||
                  key[1] == static_cast<char>(meridox::keyCode::characterWithoutForm),
              "Left or another key without a character");
    }
}

// Split sizes and pauses come from the bytes themselves, so that an input
// always decodes the same way and a finding replays.
class Chooser {
public:
    Chooser(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            state_ = (state_ ^ data[i]) * 1099511628211ULL;
        }
    }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t chunkSize() { return next() % 4 == 0 ? 1 + next() % 64 : 1 + next() % 4; }
    bool pause() { return next() % 4 == 0; }

private:
    std::uint64_t state_ = 14695981039346656037ULL;
};

// Bytes fed in chunks; with pauses, a sequence cut short at a chunk end may be
// settled before its rest arrives, as after the console's wait for it.
Keys decode(const std::string& bytes, Chooser* chunks, bool withPauses, bool fromTerminal = true)
{
    KeyDecoder decoder(fromTerminal);
    Keys keys;
    std::size_t fed = 0;
    std::size_t consumingSteps = 0;
    std::size_t waits = 0;
    std::size_t refills = 0;  // new bytes, or a pause that settles what is there
    const auto feedMore = [&] {
        const std::size_t count = chunks == nullptr
                                      ? bytes.size() - fed
                                      : std::min(chunks->chunkSize(), bytes.size() - fed);
        decoder.feed(bytes.data() + fed, count);
        fed += count;
        ++refills;
    };
    const auto settle = [&](const KeyDecoder::Step& step) {
        check(step.outcome != Outcome::needMore, "a paused input settles every sequence");
        if (step.outcome == Outcome::key) {
            checkKey(step.key);
            keys.push_back(step.key);
        }
        if (step.outcome != Outcome::empty) {
            ++consumingSteps;
        }
    };
    for (;;) {
        check(consumingSteps <= fed, "every key or swallowed step takes a byte");
        check(waits <= refills + 1, "no second wait without new bytes");
        const KeyDecoder::Step step = decoder.next(false);
        if (step.outcome == Outcome::key || step.outcome == Outcome::swallowed) {
            settle(step);
            continue;
        }
        check(decoder.hasPendingBytes() == (step.outcome == Outcome::needMore),
              "needMore exactly while bytes are pending");
        ++waits;
        if (fed < bytes.size()) {
            if (step.outcome == Outcome::needMore && withPauses && chunks->pause()) {
                settle(decoder.next(true));
                ++refills;
            }
            feedMore();
            continue;
        }
        if (step.outcome == Outcome::empty) {
            return keys;
        }
        settle(decoder.next(true));
        ++refills;
    }
}

// The answers that the keys make with askLine's editing: Backspace and Left
// take back one character, Esc the whole line, other keys without a
// character count as code 0.
std::vector<Text> answersOf(const Keys& keys)
{
    std::vector<Text> answers;
    Text line;
    const auto collect = [&line](char code) {
        if (line.size() < longestAnswer) {
            line += code;
        }
    };
    for (const Text& key : keys) {
        const auto code = static_cast<unsigned char>(key[0]);
        if (key.size() == 2) {
            if (static_cast<unsigned char>(key[1]) == meridox::keyCode::left) {
                if (!line.empty()) {
                    line.pop_back();
                }
            } else {
                collect('\0');
            }
        } else if (code == enterCode) {
            answers.push_back(line);
            line.clear();
        } else if (code == backspaceCode) {
            if (!line.empty()) {
                line.pop_back();
            }
        } else if (code == escapeCode) {
            line.clear();
        } else {
            collect(key[0]);
        }
    }
    return answers;
}

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    check(fd >= 0, "/dev/null");
    return fd;
}

// A pipe holding the bytes, its writing end closed; returns the reading end
// and cuts the bytes to what the pipe took.
int pipeHolding(std::string& bytes)
{
    int ends[2];
    check(::pipe2(ends, O_CLOEXEC) == 0, "pipe");
    check(::fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0, "non-blocking pipe");
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(ends[1], bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;  // the pipe is full
        }
        written += static_cast<std::size_t>(count);
    }
    bytes.resize(written);
    ::close(ends[1]);
    return ends[0];
}

void checkAskLine(std::string bytes)
{
    const int input = pipeHolding(bytes);
    // The console reads a pipe, which sends no escape sequences.
    const std::vector<Text> expected = answersOf(decode(bytes, nullptr, false, false));
    std::vector<Text> answers;
    bool stopped = false;
    {
        meridox::Console console(input, devNull(), 80);
        while (answers.size() <= expected.size()) {
            try {
                answers.push_back(console.askLine("Antwort "));
            } catch (const meridox::StopRequested& stop) {
                check(stop.cause() == meridox::StopCause::keyboardClosed, "stop by closed input");
                stopped = true;
                break;
            }
            const Text& answer = answers.back();
            check(answer.size() <= longestAnswer, "an answer of at most the longest text");
            check(answer.find_first_of("\b\r\x1b") == Text::npos,
                  "no Backspace, Enter or Esc in an answer");
        }
    }
    ::close(input);
    // The stop state is global; the next input starts without it.
    check(meridox::stopRequested() == stopped, "stop state set by the closed input");
    meridox::clearStopRequest();
    check(stopped, "closed input ends the asking");
    check(answers == expected, "answers as the keys make them");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Keys whole = decode(bytes, nullptr, false);
    Chooser chooser(data, size);
    check(decode(bytes, &chooser, false) == whole, "the same keys however the bytes arrive");
    (void)decode(bytes, &chooser, true);
    const Keys piped = decode(bytes, nullptr, false, false);
    check(decode(bytes, &chooser, false, false) == piped, "piped keys however the bytes arrive");
    checkAskLine(bytes);
    return 0;
}
