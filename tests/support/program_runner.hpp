#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace meridox::testing {

struct ProgramRun {
    std::string output;       // everything the program wrote to standard output
    std::string errorOutput;  // standard error, with RunOptions::captureError
    int exitStatus = -1;
    int endingSignal = 0;  // the signal that ended the program, 0 for an exit
    long peakResidentKiB = 0;
};

struct RunOptions {
    // Runs in the child just before the program starts: only calls that are
    // safe after fork (setrlimit, signal, setuid, ...).
    std::function<void()> inChild;
    bool keepOutput = true;     // false: the output is read and dropped
    std::string binary;         // another copy of the program; empty: the one built
    bool captureError = false;  // standard error into errorOutput, not the test's own
};

// Starts the real program with the given arguments in a working directory,
// feeds `input` to its standard input, closes it, and collects the output.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input,
                      const std::string& workingDirectory, const RunOptions& options = {});

// Starts the real program with `inputFile` as its standard input and its
// output going nowhere, for a test that ends it from outside.
pid_t startProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                   const std::string& workingDirectory);

struct StartOptions {
    std::string outputFile = "/dev/null";
    // As RunOptions::inChild.
    std::function<void()> inChild;
};
pid_t startProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                   const std::string& workingDirectory, const StartOptions& options);

// Exit status as the shell gives it: 128 + n for a program ended by signal n.
int waitForProgram(pid_t pid);

// Runs command through sh in workingDirectory, with $M the program and
// /dev/null as standard input; the status as sh gives it.
int runShell(const std::string& workingDirectory, const std::string& command);

struct ProgramEnd {
    int exitStatus = -1;  // as the shell gives it
    int endingSignal = 0;
    bool hung = false;  // killed after the safety limit
};
// waitForProgram with a generous safety limit, so that a program that hangs
// fails the test instead of holding it up.
ProgramEnd waitForProgramEnd(pid_t pid);

// Waits until `condition` holds, looking again every 50 ms; false when it
// never does. The limit is generous: it only keeps a broken build from hanging.
bool waitUntil(const std::function<bool()>& condition);

// Leaves root for an unprivileged user (nobody), so that access rights hold;
// does nothing for any other user. For RunOptions::inChild.
void dropRootInChild();

// Whether `binary` can start in workingDirectory after dropRootInChild: a
// checkout under a private home directory keeps the unprivileged user out.
bool unprivilegedCanRun(const std::string& binary, const std::string& workingDirectory);

// A fresh directory under the temporary directory, removed with its contents
// when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
// The data files left under their temporary names (".NAME.meridox-PID") in
// directory and below it, separated by blanks; empty when there are none.
std::string temporaryFilesIn(const std::string& directory);

}  // namespace meridox::testing
