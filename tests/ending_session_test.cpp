// How the real program ends where the usual ways out are closed: a reader
// that has gone before the first byte, memory that runs out, standard error
// and the screen in one stream.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::examples;
using testing::headerLine;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeFile;

struct GoneReaderRun {
    int exitStatus = -1;
    int endingSignal = 0;
    std::string errorOutput;
};

// The program with standard output (and, with errorIntoOutput, standard
// error) a pipe whose reader has gone before it starts, SIGPIPE at its
// default action as a shell leaves it; standard error otherwise into a file.
GoneReaderRun runIntoGoneReader(const std::vector<std::string>& arguments, bool errorIntoOutput)
{
    const TempDirectory dir;
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int error = errorIntoOutput
                              ? ends[1]
                              : ::open(dir.file("errors").c_str(), O_WRONLY | O_CREAT, 0600);
        std::signal(SIGPIPE, SIG_DFL);
        if (error < 0 || ::dup2(ends[1], STDOUT_FILENO) < 0 || ::dup2(error, STDERR_FILENO) < 0) {
            _exit(126);
        }
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{const_cast<char*>(MERIDOX_BINARY)};
        for (auto& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(MERIDOX_BINARY, argv.data());
        _exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    GoneReaderRun run;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!errorIntoOutput) {
        run.errorOutput = readFile(dir.file("errors"));
    }
    return run;
}

// meridox --help | (exec 0<&-; sleep .1), and the like: the answer is lost,
// which is said, and the status is 6, not a death by SIGPIPE.
TEST(EndingSession, AnswersIntoAReaderThatHasGoneEndWithSix)
{
    const std::string lost =
        "meridox: Standardausgabe: nicht vollständig geschrieben (Empfänger beendet)\n";
    struct Case {
        std::vector<std::string> arguments;
        bool errorIntoOutput;
        std::string errorOutput;
    };
    const Case cases[] = {
        {{"--help"}, false, lost},
        {{"--version"}, false, lost},
        // -x 2>&1 | ...: the usage line itself is what cannot be written.
        {{"-x"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const GoneReaderRun run = runIntoGoneReader(c.arguments, c.errorIntoOutput);
        EXPECT_EQ(run.endingSignal, 0);
        EXPECT_EQ(run.exitStatus, 6);
        EXPECT_EQ(run.errorOutput, c.errorOutput);
    }
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// ulimit -v at every size around what the program needs: it runs, or it
// ends with 70 and one line; never an abort, never a data file without a
// record of its own. (Below that the system's loader refuses to start it.)
TEST(EndingSession, AllocationFailuresEndWithSeventyAndOneLine)
{
    if (sanitized()) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
    }
    const TempDirectory dir;
    const std::string log = readFile(examples + "07099601.log");
    writeFile(dir.file("07099601.log"), log);
    writeFile(dir.file("08099601.log"), log);
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"--help"},
        {"-x"},
        {"-g", "C", "07099601.log", "a.dat"},
        {"-q", "-g", "C", "07099601.log", "a.dat"},
        {"07099601.log", "08099601.log"},
    };
    const std::string memoryLine = "meridox: interner Fehler: kein Speicher mehr\n";
    int failures = 0;
    for (rlim_t kib = 5632; kib <= 8192; kib += 32) {
        for (const auto& command : commands) {
            for (const char* name : {"a.dat", "ZV960907.DAT", "ZV960908.DAT"}) {
                std::filesystem::remove(dir.file(name));
            }
            RunOptions options;
            options.captureError = true;
            options.keepOutput = false;
            options.inChild = [kib] {
                const rlimit limit{kib * 1024, kib * 1024};
                setrlimit(RLIMIT_AS, &limit);
            };
            const auto run = runProgram(command, "", dir.path(), options);
            const std::string what = std::to_string(kib) + " KiB, " + command.back();
            ASSERT_EQ(run.endingSignal, 0) << what;
            // The loader's own refusals (the libraries, thread storage) come
            // before the program runs and say nothing in its name.
            if (run.exitStatus == 127 && run.errorOutput.rfind("meridox: ", 0) != 0) {
                continue;
            }
            if (run.exitStatus == 70) {
                ++failures;
                EXPECT_EQ(run.errorOutput, memoryLine) << what;
            } else {
                EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 64)
                    << what << ": " << run.exitStatus;
            }
            for (const char* name : {"a.dat", "ZV960907.DAT", "ZV960908.DAT"}) {
                const std::string path = dir.file(name);
                if (testing::fileExists(path)) {
                    EXPECT_GT(readFile(path).size(), 89U) << what << ": " << name;
                }
            }
            EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "") << what;
        }
    }
    EXPECT_GT(failures, 0) << "no limit was tight enough to test anything";
}

// Screen and standard error in one stream, as a terminal shows them: the
// reason for an ending right after the screen line that tells it.
TEST(EndingSession, EachLineOnStandardErrorComesRightAfterItsScreenLine)
{
    const TempDirectory dir;
    // A quote that never closes, over many lines and on the last line alone.
    writeFile(dir.file("many.log"), headerLine + "\"abc\r\ndef\r\n");
    writeFile(dir.file("last.log"), headerLine + "\"abc");
    const std::string quoteLines =
        "Fehler: schließendes \" fehlt, Rest der Datei als ein Eintrag gelesen\n"
        "meridox: SOURCE: \" ohne schließendes, Rest der Datei als ein Eintrag gelesen\n"
        "Datei SOURCE zu Ende\n"
        "0 Datensätze geschrieben, 1 Fehlermeldung\n";
    for (const std::string source : {"many.log", "last.log"}) {
        SCOPED_TRACE(source);
        RunOptions options;
        options.binary = "/bin/sh";
        const auto run =
            runProgram({"-c", "\"$0\" -g C \"$1\" out.dat 2>&1", MERIDOX_BINARY, source}, "",
                       dir.path(), options);
        EXPECT_EQ(run.exitStatus, 4);
        std::string expected = quoteLines;
        for (std::size_t at = expected.find("SOURCE"); at != std::string::npos;
             at = expected.find("SOURCE")) {
            expected.replace(at, 6, source);
        }
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
        EXPECT_EQ(readFile(dir.file("out.dat")).substr(0, 5), "ZVDAT");
    }
}

}  // namespace
}  // namespace meridox
