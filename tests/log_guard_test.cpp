#include "files/log_guard.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/program_runner.hpp"

namespace meridox {
namespace {

namespace fs = std::filesystem;

class LogGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(path("logs"));
        fs::create_directory(path("data"));
        testing::writeFile(path("logs/day.log"), "log\r\n");
        testing::writeFile(path("logs/Other.LOG"), "log\r\n");
        testing::writeFile(path("data/plain.dat"), "data\r\n");
    }
    [[nodiscard]] std::string path(const std::string& name) const { return dir_.file(name); }
    // Whether the file reached by name counts as a log under another name.
    [[nodiscard]] bool guarded(const std::string& name, const std::string& other = "") const
    {
        const int fd = ::open(path(name).c_str(), O_RDONLY);
        EXPECT_GE(fd, 0) << name;
        const bool result = isLogUnderAnotherName(fd, path(name), other);
        ::close(fd);
        return result;
    }

    testing::TempDirectory dir_;
};

TEST_F(LogGuardTest, LinksToALogAreALog)
{
    fs::create_symlink("../logs/day.log", path("data/link.dat"));
    fs::create_symlink("link.dat", path("data/link2.dat"));
    fs::create_symlink("../logs/Other.LOG", path("data/upper.dat"));
    fs::create_symlink("plain.dat", path("data/alias.dat"));
    fs::create_hard_link(path("logs/day.log"), path("data/copy.dat"));
    fs::create_hard_link(path("logs/day.log"), path("logs/twin.dat"));
    struct Case {
        const char* name;
        std::string otherDirectory;
        bool guarded;
    };
    const Case cases[] = {
        {"data/plain.dat", "", false},
        {"data/alias.dat", "", false},
        {"data/link.dat", "", true},
        {"data/link2.dat", "", true},
        {"data/upper.dat", "", true},
        {"logs/twin.dat", "", true},
        // A hard link in another directory counts where the source is.
        {"data/copy.dat", "", false},
        {"data/copy.dat", path("logs"), true},
        {"data/copy.dat", path("data"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.otherDirectory);
        EXPECT_EQ(guarded(c.name, c.otherDirectory), c.guarded);
    }
    // With the hard link named .log beside it, the data file is a log.
    fs::create_hard_link(path("data/plain.dat"), path("data/plain.log"));
    EXPECT_TRUE(guarded("data/plain.dat"));
    EXPECT_TRUE(guarded("data/alias.dat"));
}

TEST(LogName, AnyCaseOfTheExtension)
{
    for (const char* name : {"a.log", "A.LOG", "x/b.Log", ".log", "x.Log", "dir.log/../b.lOg"}) {
        EXPECT_TRUE(isLogName(name)) << name;
    }
    for (const char* name :
         {"a.dat", "log", "a.log.dat", "a.lo", "alog", "", "a.log ", "a.logs", "a_log", "a.l0g"}) {
        EXPECT_FALSE(isLogName(name)) << name;
    }
}

TEST(ParentOf, DirectoryOfTheLastPart)
{
    EXPECT_EQ(parentOf("a.dat"), ".");
    EXPECT_EQ(parentOf("/a.dat"), "/");
    EXPECT_EQ(parentOf("x/y/a.dat"), "x/y");
    EXPECT_EQ(parentOf("x/y/"), "x");
}

}  // namespace
}  // namespace meridox
