#pragma once

#include <string>
#include <vector>

namespace meridox::testing {

struct ProgramRun {
    std::string output;  // everything the program wrote to standard output
    int exitStatus = -1;
};

// Starts the real program with the given arguments in a working directory,
// feeds `input` to its standard input, closes it, and collects the output.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input,
                      const std::string& workingDirectory);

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

}  // namespace meridox::testing
