#include "files/log_guard.hpp"

#include <gtest/gtest.h>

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
        fs::create_directory(path("third"));
        testing::writeFile(path("logs/day.log"), "log\r\n");
        testing::writeFile(path("logs/Other.LOG"), "log\r\n");
        testing::writeFile(path("data/plain.dat"), "data\r\n");
    }
    [[nodiscard]] std::string path(const std::string& name) const { return dir_.file(name); }
    testing::TempDirectory dir_;
};

// A name whose links end in a log is one; another hard link of a file is
// not, since replacing the target leaves the file's other names as they were.
TEST_F(LogGuardTest, LinksToALogAreGuardedAndHardLinksAreNot)
{
    fs::create_symlink("../logs/day.log", path("data/link.dat"));
    fs::create_symlink("link.dat", path("data/link2.dat"));
    fs::create_symlink("../logs/Other.LOG", path("data/upper.dat"));
    fs::create_symlink("plain.dat", path("data/alias.dat"));
    fs::create_hard_link(path("logs/day.log"), path("data/copy.dat"));
    // A symbolic link to a hard link of a log in a third directory.
    fs::create_hard_link(path("logs/Other.LOG"), path("third/y.dat"));
    fs::create_symlink("../third/y.dat", path("data/out.dat"));
    struct Case {
        const char* name;
        bool log;
    };
    const Case cases[] = {
        {"data/plain.dat", false}, {"data/alias.dat", false}, {"data/link.dat", true},
        {"data/link2.dat", true},  {"data/upper.dat", true},  {"logs/day.log", true},
        {"data/copy.dat", false},  {"data/out.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesALog(path(c.name)), c.log);
    }
}

TEST_F(LogGuardTest, NewNamesThatWouldBeALog)
{
    fs::create_symlink("../logs/new.log", path("data/dangling.dat"));
    fs::create_symlink("dangling.dat", path("data/dangling2.dat"));
    fs::create_symlink("../logs/new.dat", path("data/other.dat"));
    for (const char* name : {"data/new.log", "data/NEW.Log", "data/dangling.dat",
                             "data/dangling2.dat", "data/link.log"}) {
        EXPECT_TRUE(namesALog(path(name))) << name;
    }
    for (const char* name : {"data/new.dat", "data/other.dat", "data/new.log.dat"}) {
        EXPECT_FALSE(namesALog(path(name))) << name;
    }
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
