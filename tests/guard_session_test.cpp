// The real program against the last holes a hostile tester found: calls in
// small letters, targets that are another link of a file or a new log, UTF-16
// without a mark, answers the console cannot show, directories that cannot be
// listed, a target whose close fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeFile;

namespace fs = std::filesystem;

const std::string examples = std::string(MERIDOX_SOURCE_DIR) + "/examples/";
const std::string sampleLog = readFile(examples + "07099601.log");
const std::string headerLine = "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n";
const std::string targetHeader =
    "ZVDAT;2;Kontest Wertungsgr. C\r\n"
    "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n";

RunOptions withError()
{
    RunOptions options;
    options.captureError = true;
    return options;
}

// `meridox -q -g C calls.log calls.dat` with the calls ab1cd and QQ1abc.
TEST(GuardSession, CallInSmallLettersIsTakenAsCapitals)
{
    const TempDirectory dir;
    writeFile(dir.file("calls.log"),
              headerLine +
                  "07.09.1996   14:03   ab1cd          59001     59003     JO40XP      325\r\n"
                  "07.09.1996   14:07   QQ1abc         59002     57011     JO54VC      663\r\n");
    const auto run = runProgram({"-q", "-g", "C", "calls.log", "calls.dat"}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "2 Datens\xc3\xa4tze geschrieben, 0 Fehlermeldungen\n");
    EXPECT_EQ(readFile(dir.file("calls.dat")),
              targetHeader + "19960907;1403;AB1CD;59;1;59;3;;JO40XP;303;337;;;;\r\n" +
                  "19960907;1407;QQ1ABC;59;2;57;11;;JO54VC;663;1;;;;\r\n");
}

}  // namespace
}  // namespace meridox
