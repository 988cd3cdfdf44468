#include "writer/target_header.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "files/target_file.hpp"
#include "reader/header_recognition.hpp"
#include "support/scoring_group_letter.hpp"

namespace meridox {
namespace {

struct HeaderLinesCase {
    const char* name;
    char letter;
    Text ownCall;
    Text ownLocator;
    Text first;
    Text second;
};

TEST(TargetHeader, BuildsBothLinesFromLetterCallAndLocator)
{
    const std::vector<HeaderLinesCase> cases = {
        {"default letter C", 'C', "QQ0QQQ/P", "JN58TD", "ZVDAT;2;Kontest Wertungsgr. C",
         "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1"},
        {"letter E", 'E', "QQ0QQQ/P", "JN58TD", "ZVDAT;2;Kontest Wertungsgr. E",
         "E;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1"},
        {"empty call", 'C', "", "JN58TD", "ZVDAT;2;Kontest Wertungsgr. C",
         "C;;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1"},
        {"locator as it stands in the source", 'N', "QQ0QQQ/PLoca", "jn58  ",
         "ZVDAT;2;Kontest Wertungsgr. N",
         "N;QQ0QQQ/PLoca;jn58  ;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1"},
    };
    for (const HeaderLinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetHeaderLines lines =
            targetHeaderLines(testing::groupOf(c.letter), c.ownCall, c.ownLocator);
        EXPECT_EQ(lines.first, c.first + "\r\n");
        EXPECT_EQ(lines.second, c.second + "\r\n");
    }
}

TEST(TargetHeader, SecondLineHasTwentyOneFields)
{
    const TargetHeaderLines lines = targetHeaderLines(testing::groupOf('C'), "QQ0QQQ/P", "JN58TD");
    EXPECT_EQ(std::count(lines.first.begin(), lines.first.end(), ';'), 2);
    EXPECT_EQ(std::count(lines.second.begin(), lines.second.end(), ';'), 20);
}

TEST(TargetHeader, TakesTheLetterNotTheScoringGroupOfTheSource)
{
    const HeaderRecognition header =
        recogniseHeaderLine("Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1");
    ASSERT_TRUE(header.recognised);
    const TargetHeaderLines lines =
        targetHeaderLines(testing::groupOf('E'), header.ownCall, header.ownLocator);
    EXPECT_EQ(lines.first, "ZVDAT;2;Kontest Wertungsgr. E\r\n");
    EXPECT_EQ(lines.second, "E;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n");
}

class TargetHeaderFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/meridox_header_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fileName_ = directory_ + "/ZV950902.DAT";
    }

    void TearDown() override
    {
        (void)unlink(fileName_.c_str());
        (void)rmdir(directory_.c_str());
    }

    [[nodiscard]] std::string fileContents() const
    {
        std::ifstream in(fileName_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string directory_;
    std::string fileName_;
};

TEST_F(TargetHeaderFile, WritesExactlyTheTwoLinesWithCrLf)
{
    {
        TargetFile target;
        target.open(fileName_);
        const TargetHeaderLines lines =
            targetHeaderLines(testing::groupOf('C'), "QQ0QQQ/P", "JN58TD");
        target.writeLine(lines.first);
        target.writeLine(lines.second);
        target.keep();
    }
    EXPECT_EQ(fileContents(),
              "ZVDAT;2;Kontest Wertungsgr. C\r\n"
              "C;QQ0QQQ/P;JN58TD;;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1\r\n");
}

}  // namespace
}  // namespace meridox
