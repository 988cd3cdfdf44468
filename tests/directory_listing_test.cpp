#include "dialogue/file_listing.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/program_runner.hpp"
#include "support/raised_failure.hpp"

namespace meridox {
namespace {

namespace fs = std::filesystem;

struct Listing {
    std::string shown;  // the transcript without the free-space line
    std::string freeLine;
    bool matched = false;
    testing::RaisedFailure failure;
};

class DirectoryListingTest : public ::testing::Test {
protected:
    void createFiles(const std::vector<std::string>& names) const
    {
        for (const std::string& name : names) {
            std::ofstream(directory_ + "/" + name) << "x";
        }
    }

    // The transcript of listFiles on a console of the given width.
    static Listing list(const Text& pattern, int width = 80)
    {
        FILE* const output = ::tmpfile();
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        Listing listing;
        {
            Console console(input, ::fileno(output), width);
            listing.failure =
                testing::failureOf([&] { listing.matched = listFiles(console, pattern, {}); });
            console.flush();
        }
        ::close(input);
        std::string transcript;
        std::rewind(output);
        for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) {
            transcript += static_cast<char>(c);
        }
        (void)std::fclose(output);

        const std::size_t lastLine = transcript.rfind('\n', transcript.size() - 2);
        if (listing.matched && lastLine != std::string::npos) {
            listing.shown = transcript.substr(0, lastLine + 1);
            listing.freeLine = transcript.substr(lastLine + 1);
        } else {
            listing.shown = transcript;
        }
        return listing;
    }

    testing::TempDirectory temp_;
    std::string directory_ = temp_.path();
};

TEST_F(DirectoryListingTest, EntriesFourToALineSortedWithoutDotFiles)
{
    createFiles({"SUB.LOG", "NOEXT", "LONGNAME.LOG", "B.LOG", "A.LOG", ".hidden.log", ".profile"});
    fs::create_directory(directory_ + "/SUB");
    fs::create_directory_symlink(directory_ + "/SUB", directory_ + "/LINK");
    const Listing listing = list(directory_ + "/*.*");
    EXPECT_TRUE(listing.matched);
    EXPECT_EQ(listing.shown,
              "\n"
              "A       .LOG      B       .LOG      LINK        <DIR> LONGNAME.LOG      \n"
              "NOEXT             SUB         <DIR> SUB     .LOG      \n");
    EXPECT_TRUE(std::regex_match(listing.freeLine, std::regex(" [0-9]+ Bytes free\n")))
        << listing.freeLine;
}

TEST_F(DirectoryListingTest, LongNamesTakeWholeCells)
{
    createFiles({"a.log", "b.log", "c.log", "averylongname.log", "x.html", "y.pdf"});
    const Listing listing = list(directory_ + "/");
    EXPECT_EQ(listing.shown,
              "\n"
              "a       .log      averylongname.log                   b       .log      \n"
              "c       .log      x.html            y       .pdf      \n");
}

TEST_F(DirectoryListingTest, AnEntryThatWouldReachTheLastColumnStartsANewLine)
{
    createFiles({"a.log", "b.log", "c.log", "dddddddddddd.log"});
    EXPECT_EQ(list(directory_ + "/*.log").shown,
              "\n"
              "a       .log      b       .log      c       .log      \n"
              "dddddddddddd.log                    \n");
    EXPECT_EQ(list(directory_ + "/?.log", 40).shown,
              "\n"
              "a       .log      b       .log      \n"
              "c       .log      \n");
}

TEST_F(DirectoryListingTest, PatternsIgnoreCase)
{
    createFiles({"A.LOG", "b.log", "c.txt", "07099601.Log", "\xc3\xa4.log"});  // ä.log
    struct Case {
        const char* what;
        Text pattern;
        std::string shown;
    };
    // The console draws the names, code page 437 inside, as UTF-8.
    const std::vector<Case> cases = {
        {"*.log", "/*.log",
         "07099601.Log      A       .LOG      b       .log      \xc3\xa4       .log      \n"},
        {"backslashes", "\\*.LOG",
         "07099601.Log      A       .LOG      b       .log      \xc3\xa4       .log      \n"},
        {"umlaut", "/\x8e.*", "\xc3\xa4       .log      \n"},
        {"trailing backslash", "\\",
         "07099601.Log      A       .LOG      b       .log      c       .txt      \n"
         "\xc3\xa4       .log      \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Listing listing = list(directory_ + c.pattern);
        EXPECT_TRUE(listing.matched);
        EXPECT_EQ(listing.shown, "\n" + c.shown);
    }
}

TEST_F(DirectoryListingTest, NoMatchAndFailuresComeAfterTheFirstLineEnd)
{
    createFiles({"a.txt", ".hidden.log"});
    struct Case {
        std::string pattern;
        testing::RaisedFailure failure;
    };
    const std::vector<Case> cases = {
        {directory_ + "/*.log", {}},
        {directory_ + "/missing/*.log", testing::raised(FailureKind::listing, ENOENT)},
        {directory_ + "/a.txt/*.log", testing::raised(FailureKind::listing, ENOTDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const Listing listing = list(c.pattern);
        EXPECT_FALSE(listing.matched);
        EXPECT_EQ(listing.failure, c.failure);
        EXPECT_EQ(listing.shown, "\n");
    }
}

TEST_F(DirectoryListingTest, UnreadableDirectoryIsRefused)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    fs::create_directory(directory_ + "/closed");
    fs::permissions(directory_ + "/closed", fs::perms::none);
    EXPECT_EQ(list(directory_ + "/closed/*.log").failure,
              testing::raised(FailureKind::listing, EACCES));
    fs::permissions(directory_ + "/closed", fs::perms::owner_all);
}

}  // namespace
}  // namespace meridox
