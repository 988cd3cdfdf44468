// The real program stopped by signals from outside while its writes wait for
// a reader that stalls, and started with stop signals ignored.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::headerLine;
using testing::readFile;
using testing::StartOptions;
using testing::targetHeader;
using testing::TempDirectory;
using testing::writeFile;

const std::string contact =
    "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n";
const std::string record = "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n";

// Enough records to fill a pipe several times over.
constexpr int contacts = 5000;

std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

const std::string completeTarget = targetHeader + repeated(record, contacts);

// What a stopped run left: whole lines, each as a complete run writes it.
void expectWholeLinesOfTheTarget(const std::string& part)
{
    EXPECT_LT(part.size(), completeTarget.size());
    EXPECT_TRUE(part.empty() || part.ends_with("\r\n"));
    EXPECT_EQ(completeTarget.compare(0, part.size(), part), 0);
}

// Everything a FIFO holds, read without waiting.
std::string drain(int fd)
{
    std::string out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return out;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

// True once the FIFO that fd reads is half full: the writer is about to be
// kept waiting, if it is not already. A stop must end it either way.
bool halfFull(int fd)
{
    int queued = 0;
    const int capacity = ::fcntl(fd, F_GETPIPE_SZ);
    return ::ioctl(fd, FIONREAD, &queued) == 0 && capacity > 0 && queued >= capacity / 2;
}

class SignalSession : public ::testing::Test {
protected:
    SignalSession()
    {
        writeFile(dir_.file("a.log"), headerLine + repeated(contact, contacts));
        writeFile(dir_.file("keys"), "\n\n");
    }
    // A FIFO in the directory, opened here for reading but never read: its
    // reader stalls.
    int stalledFifo(const std::string& name)
    {
        if (::mkfifo(dir_.file(name).c_str(), 0600) != 0) {
            return -1;
        }
        return ::open(dir_.file(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    TempDirectory dir_;
};

TEST_F(SignalSession, AStopEndsAWriteIntoATargetWhoseReaderStalls)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        ::unlink(dir_.file("b.dat").c_str());
        const int reader = stalledFifo("b.dat");
        ASSERT_GE(reader, 0);
        StartOptions options;
        const std::string errors = dir_.file("errors");
        options.inChild = [&errors] {
            const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDERR_FILENO);
        };
        const pid_t pid =
            testing::startProgram({"a.log", "b.dat"}, dir_.file("keys"), dir_.path(), options);
        ASSERT_TRUE(testing::waitUntil([&] { return halfFull(reader); }));
        ASSERT_EQ(kill(pid, signalNumber), 0);
        const testing::ProgramEnd end = testing::waitForProgramEnd(pid);
        EXPECT_FALSE(end.hung);
        // Ended by the signal itself, so that a calling shell knows.
        EXPECT_EQ(end.endingSignal, signalNumber);
        EXPECT_EQ(end.exitStatus, 128 + signalNumber);
        const std::string written = drain(reader);
        ::close(reader);
        EXPECT_GT(written.size(), targetHeader.size());
        expectWholeLinesOfTheTarget(written);
        // Its lines look whole: standard error says that the file is not.
        EXPECT_EQ(readFile(errors),
                  "meridox: b.dat: nicht vollständig geschrieben (Programm abgebrochen)\n");
    }
}

TEST_F(SignalSession, AStopEndsAScreenWriteIntoAPipeWhoseReaderStalls)
{
    const int screen = stalledFifo("screen");
    ASSERT_GE(screen, 0);
    StartOptions options;
    options.outputFile = dir_.file("screen");
    const pid_t pid =
        testing::startProgram({"a.log", "b.dat"}, dir_.file("keys"), dir_.path(), options);
    ASSERT_TRUE(testing::waitUntil([&] { return halfFull(screen); }));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const testing::ProgramEnd end = testing::waitForProgramEnd(pid);
    ::close(screen);
    EXPECT_FALSE(end.hung);
    EXPECT_EQ(end.endingSignal, SIGTERM);
    expectWholeLinesOfTheTarget(readFile(dir_.file("b.dat")));
}

TEST_F(SignalSession, ASignalIgnoredAtTheStartStaysIgnored)
{
    // nohup ignores SIGHUP; a background job of a script, SIGINT and SIGQUIT.
    for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        for (const char* name : {"keys", "b.dat", "screen.txt"}) {
            ::unlink(dir_.file(name).c_str());
        }
        ASSERT_EQ(::mkfifo(dir_.file("keys").c_str(), 0600), 0);
        // Open for both, so that the program's open does not wait for a writer.
        const int keys = ::open(dir_.file("keys").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(keys, 0);
        StartOptions options;
        options.outputFile = dir_.file("screen.txt");
        options.inChild = [signalNumber] { signal(signalNumber, SIG_IGN); };
        const pid_t pid =
            testing::startProgram({"a.log", "b.dat"}, dir_.file("keys"), dir_.path(), options);
        ASSERT_TRUE(testing::waitUntil([&] {
            return readFile(dir_.file("screen.txt")).find("Programmende!") != std::string::npos;
        }));
        ASSERT_EQ(kill(pid, signalNumber), 0);
        ASSERT_EQ(::write(keys, "\n\n", 2), 2);
        const testing::ProgramEnd end = testing::waitForProgramEnd(pid);
        ::close(keys);
        EXPECT_FALSE(end.hung);
        EXPECT_EQ(end.exitStatus, 0);
        EXPECT_EQ(end.endingSignal, 0);
        EXPECT_EQ(readFile(dir_.file("b.dat")), completeTarget);
    }
}

}  // namespace
}  // namespace meridox
