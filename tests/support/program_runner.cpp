#include "support/program_runner.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace meridox::testing {

namespace {

[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              std::string binary = MERIDOX_BINARY)
{
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (auto& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

int shellStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void dropRootInChild()
{
    constexpr uid_t nobody = 65534;
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
        _exit(126);
    }
}

bool unprivilegedCanRun(const std::string& binary, const std::string& workingDirectory)
{
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        dropRootInChild();
        const bool reachable = access(binary.c_str(), X_OK) == 0 &&
                               access(workingDirectory.c_str(), R_OK | W_OK | X_OK) == 0;
        _exit(reachable ? 0 : 1);
    }
    return waitForProgram(pid) == 0;
}

pid_t startProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                   const std::string& workingDirectory)
{
    return startProgram(arguments, inputFile, workingDirectory, StartOptions{});
}

pid_t startProgram(const std::vector<std::string>& arguments, const std::string& inputFile,
                   const std::string& workingDirectory, const StartOptions& options)
{
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        const int input = open(inputFile.c_str(), O_RDONLY);
        const int output = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 ||
            dup2(output, STDOUT_FILENO) < 0 || chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        if (options.inChild) {
            options.inChild();
        }
        execProgram(arguments);
    }
    return pid;
}

ProgramEnd waitForProgramEnd(pid_t pid)
{
    ProgramEnd end;
    int status = 0;
    // Generous: only a program that never ends reaches it.
    for (int tries = 0; tries < 60000; ++tries) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            end.exitStatus = shellStatus(status);
            end.endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return end;
        }
        if (done < 0 && errno != EINTR) {
            return end;
        }
        usleep(1000);
    }
    kill(pid, SIGKILL);
    end.hung = true;
    end.exitStatus = waitForProgram(pid);
    return end;
}

int waitForProgram(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return shellStatus(status);
}

int runShell(const std::string& workingDirectory, const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        const std::string script = "M='" + std::string(MERIDOX_BINARY) + "'; " + command;
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return waitForProgram(pid);
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input,
                      const std::string& workingDirectory, const RunOptions& options)
{
    int toChild[2];
    int fromChild[2];
    int errorFromChild[2] = {-1, -1};
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 ||
        (options.captureError && pipe(errorFromChild) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (options.captureError) {
            dup2(errorFromChild[1], STDERR_FILENO);
            close(errorFromChild[0]);
            close(errorFromChild[1]);
        }
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        if (chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        if (options.inChild) {
            options.inChild();
        }
        if (options.binary.empty()) {
            execProgram(arguments);
        }
        execProgram(arguments, options.binary);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (options.captureError) {
        close(errorFromChild[1]);
    }
    signal(SIGPIPE, SIG_IGN);

    ProgramRun run;
    std::size_t written = 0;
    bool inputOpen = true;
    if (input.empty()) {
        close(toChild[1]);
        inputOpen = false;
    }
    int errorFd = options.captureError ? errorFromChild[0] : -1;
    for (;;) {
        pollfd fds[3] = {{fromChild[0], POLLIN, 0},
                         {inputOpen ? toChild[1] : -1, POLLOUT, 0},
                         {errorFd, POLLIN, 0}};
        // A guard against a hanging program, not a measure of speed.
        const int ready = poll(fds, 3, 60000);
        if (ready == 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (inputOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(toChild[1], input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            if (n < 0 || written == input.size()) {
                close(toChild[1]);
                inputOpen = false;
            }
        }
        if (errorFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = read(errorFd, buffer, sizeof buffer);
            if (n <= 0) {
                close(errorFd);
                errorFd = -1;
            } else {
                run.errorOutput.append(buffer, static_cast<std::size_t>(n));
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            if (options.keepOutput) {
                run.output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (inputOpen) {
        close(toChild[1]);
    }
    close(fromChild[0]);
    // Standard error may still hold lines written after standard output closed.
    while (errorFd >= 0) {
        char buffer[4096];
        const ssize_t n = read(errorFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            close(errorFd);
            errorFd = -1;
        } else {
            run.errorOutput.append(buffer, static_cast<std::size_t>(n));
        }
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitStatus = shellStatus(status);
    run.endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peakResidentKiB = usage.ru_maxrss;
    return run;
}

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "meridox-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string temporaryFilesIn(const std::string& directory)
{
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             directory, std::filesystem::directory_options::skip_permission_denied)) {
        if (entry.path().filename().string().find(".meridox-") != std::string::npos) {
            found += entry.path().string() + " ";
        }
    }
    return found;
}

}  // namespace meridox::testing
