// --help and --version: answered at once on standard output, whatever the
// keyboard, and nothing else happens.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::runProgram;
using testing::TempDirectory;

// Standard input closed, standard error into the same pipe as the output, so
// that "nothing else" covers both.
testing::ProgramRun runWithInputClosed(const std::string& argument, const std::string& directory)
{
    testing::RunOptions options;
    options.inChild = [] {
        close(STDIN_FILENO);
        dup2(STDOUT_FILENO, STDERR_FILENO);
    };
    return runProgram({argument}, "", directory, options);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

std::size_t codePoints(const std::string& utf8)
{
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1U : 0U;
    }
    return count;
}

TEST(InfoSwitch, VersionPrintsNameVersionAndCredit)
{
    const TempDirectory directory;
    const auto run = runWithInputClosed("--version", directory.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output,
              std::string("meridox ") + MERIDOX_VERSION + "\n(c) die MERIDOX-Autoren\n");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(InfoSwitch, HelpPrintsTheHelpScreenAndTheUsageAsTranscript)
{
    const TempDirectory directory;
    const auto run = runWithInputClosed("--help", directory.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
    // The usage lines first, then the options, then the help screen as the
    // transcript shows it, up to its key prompt.
    const std::string usage =
        "Aufruf: meridox [OPTION]... QUELLE ZIEL\n"
        "        meridox [OPTION]... LOG...\n"
        "        meridox\n";
    EXPECT_EQ(run.output.substr(0, usage.size()), usage);
    for (const char* option :
         {"\n  -g, --group=BUCHSTABE  ", "\n  -f, --force  ", "\n  -q, --quiet  "}) {
        EXPECT_LT(run.output.find(option), run.output.find("\nMERIDOX\n")) << option;
    }
    EXPECT_NE(run.output.find("\n" + testing::helpScreenText + "\nAufruf:\n"), std::string::npos);
    EXPECT_EQ(run.output.find("<CR>"), std::string::npos) << "no key is asked for";
    for (const char* wanted :
         {"  meridox QUELLE ZIEL ", "  meridox -h | -? | -H ", "  meridox --version ",
          "  meridox LOG... ", "\n  64      Aufruf abgewiesen", "\nExit-Status:\n",
          "Dateiname ungültig\n", "\n  128+n   durch Signal n beendet"}) {
        EXPECT_NE(run.output.find(wanted), std::string::npos) << wanted;
    }
    for (const auto& line : linesOf(run.output)) {
        EXPECT_LE(codePoints(line), 80U) << line;
        for (const char c : line) {
            EXPECT_GE(static_cast<unsigned char>(c), 32U) << "no control byte: " << line;
        }
    }
}

// A full disk under the output is a failure, not an answer given.
TEST(InfoSwitch, OutputThatCannotBeWrittenFails)
{
    const TempDirectory directory;
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        testing::RunOptions options;
        options.inChild = [] {
            dup2(STDOUT_FILENO, STDERR_FILENO);
            const int full = open("/dev/full", O_WRONLY);
            if (full < 0 || dup2(full, STDOUT_FILENO) < 0) {
                _exit(126);
            }
        };
        const auto run = runProgram({argument}, "", directory.path(), options);
        EXPECT_EQ(run.exitStatus, 6);
        EXPECT_EQ(run.output,
                  "meridox: Standardausgabe: nicht vollst\xc3\xa4ndig geschrieben "
                  "(kein Platz mehr auf dem Datentr\xc3\xa4ger)\n");
    }
}

}  // namespace
}  // namespace meridox
