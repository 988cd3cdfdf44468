#include "files/file_names.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/failure.hpp"
#include "files/case_lookup.hpp"
#include "files/source_file.hpp"
#include "files/target_file.hpp"
#include "process/platform.hpp"
#include "support/raised_failure.hpp"

#include "support/program_runner.hpp"

namespace meridox {
namespace {

namespace fs = std::filesystem;

using testing::failureOf;
using testing::raised;

class FileNamesTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return directory_ + "/" + name; }

    void writeFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(pathOf(name), std::ios::binary) << content;
    }

    std::string contents(const std::string& name) const
    {
        std::ifstream file(pathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The names in the directory, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempDirectory temp_;
    std::string directory_ = temp_.path();
};

TEST_F(FileNamesTest, OpenFailureCodes)
{
    writeFile("plain.log", "x");
    fs::create_directory(pathOf("logs"));
    struct Case {
        const char* what;
        Text name;  // relative to the test directory unless empty
        OpenMode mode;
        testing::RaisedFailure failure;
    };
    const std::vector<Case> cases = {
        {"missing file", "missing.log", OpenMode::reading, raised(FailureKind::opening, ENOENT)},
        {"missing directory", "nodir/x.log", OpenMode::reading,
         raised(FailureKind::opening, ENOENT)},
        {"file as directory", "plain.log/x.log", OpenMode::reading,
         raised(FailureKind::opening, ENOTDIR)},
        {"directory as source", "logs", OpenMode::reading, raised(FailureKind::opening, EISDIR)},
        {"directory with slash", "logs/", OpenMode::reading, raised(FailureKind::opening, EISDIR)},
        {"wildcard *", "*.log", OpenMode::reading, raised(FailureKind::badName)},
        {"wildcard ?", "plain.lo?", OpenMode::reading, raised(FailureKind::badName)},
        {"target in missing directory", "nodir/x.dat", OpenMode::writing,
         raised(FailureKind::opening, ENOENT)},
        {"directory as target", "logs", OpenMode::writing, raised(FailureKind::opening, EISDIR)},
        {"wildcard in target", "x*.dat", OpenMode::writing, raised(FailureKind::badName)},
        // 200 umlauts are 400 bytes of UTF-8, more than a name may have.
        {"name too long", Text(200, '\x84'), OpenMode::writing, raised(FailureKind::badName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Text name = pathOf(c.name);
        EXPECT_EQ(failureOf([&] { (void)openByName(name, c.mode); }), c.failure);
    }
    EXPECT_EQ(failureOf([] { (void)openByName(Text(), OpenMode::reading); }),
              raised(FailureKind::badName));
    EXPECT_EQ(failureOf([] { (void)openByName(Text(), OpenMode::writing); }),
              raised(FailureKind::badName));
    EXPECT_EQ(entries(), (std::vector<std::string>{"logs", "plain.log"}));
}

TEST_F(FileNamesTest, OpenFailuresThroughTheFiles)
{
    SourceFile source;
    TargetFile target;
    EXPECT_EQ(failureOf([&] { source.open(pathOf("04029603.LOG")); }),
              raised(FailureKind::opening, ENOENT));
    EXPECT_EQ(failureOf([&] { target.open(pathOf("nodir/ZV960204.DAT")); }),
              raised(FailureKind::opening, ENOENT));
    EXPECT_FALSE(source.isOpen());
    EXPECT_FALSE(target.isOpen());
}

TEST_F(FileNamesTest, RefusedPermissions)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    writeFile("readonly.dat", "keep");
    fs::permissions(pathOf("readonly.dat"), fs::perms::owner_read);
    writeFile("secret.log", "x");
    fs::permissions(pathOf("secret.log"), fs::perms::none);
    EXPECT_EQ(failureOf([&] { (void)openByName(pathOf("readonly.dat"), OpenMode::writing); }),
              raised(FailureKind::opening, EACCES));
    EXPECT_EQ(failureOf([&] { (void)openByName(pathOf("secret.log"), OpenMode::reading); }),
              raised(FailureKind::opening, EACCES));
    EXPECT_EQ(contents("readonly.dat"), "keep");
}

TEST_F(FileNamesTest, ReadingIgnoresCase)
{
    writeFile("04029603.log", "lower");
    writeFile("Both.log", "capital");
    writeFile("both.log", "small");
    writeFile("\xc3\x84pfel.log", "umlaut");  // Äpfel.log
    fs::create_directory(pathOf("Logs"));
    std::ofstream(pathOf("Logs/inner.log"), std::ios::binary) << "inner";
    struct Case {
        Text typed;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"04029603.LOG", "lower"},  {"both.log", "small"},  // the exact name first
        {"BOTH.LOG", "capital"},                            // else the first in byte order
        {"\x84PFEL.LOG", "umlaut"}, {"LOGS/INNER.LOG", "inner"}, {"logs\\inner.log", "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SourceFile source;
        source.open(pathOf(c.typed));
        EXPECT_EQ(source.readLine().item, c.content);
    }
}

TEST_F(FileNamesTest, WritingReusesANameThatDiffersInCase)
{
    writeFile("zv960204.dat", "old");
    TargetFile target;
    target.open(pathOf("ZV960204.DAT"));
    target.writeLine("new\r\n");
    target.keep();
    target.open(pathOf("ZV960907.DAT"));
    target.keep();
    EXPECT_EQ(entries(), (std::vector<std::string>{"ZV960907.DAT", "zv960204.dat"}));
    EXPECT_EQ(contents("zv960204.dat"), "new\r\n");
}

TEST_F(FileNamesTest, BackslashSeparatesDirectories)
{
    fs::create_directory(pathOf("sub"));
    TargetFile target;
    target.open(directory_ + "\\sub\\x.dat");
    target.keep();
    EXPECT_TRUE(fs::is_regular_file(pathOf("sub/x.dat")));
}

// A name is never cut: what the system cannot take whole and unchanged is
// refused, and nothing is created.
TEST_F(FileNamesTest, NamesThatCannotBeTakenWholeAreRefused)
{
    const std::string prefix = directory_ + "/";
    const Text longest(NAME_MAX, 'n');
    // A path of short parts, exactly length bytes long.
    const auto pathOfLength = [](std::size_t length) {
        Text path;
        while (path.size() < length) {
            path += path.size() % 100 == 99 ? '/' : 'p';
        }
        return path;
    };
    struct Case {
        const char* what;
        Text name;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"part of NAME_MAX bytes", prefix + longest, true},
        {"part one byte longer", prefix + longest + "n", false},
        {"long part in the directory", prefix + longest + "q/keep.dat", false},
        // 128 umlauts are 256 bytes of UTF-8.
        {"umlauts past NAME_MAX", prefix + Text(128, '\x84'), false},
        {"umlauts within NAME_MAX", prefix + Text(127, '\x84'), true},
        {"path of PATH_MAX bytes", pathOfLength(PATH_MAX), false},
        {"path one byte shorter", pathOfLength(PATH_MAX - 1), true},
        {"code 0 of a special key",
         prefix + Text("ZV\0"
                       "96.DAT",
                       9),
         false},
        {"control code",
         prefix + "ZV\x01"
                  "96.DAT",
         false},
        {"DEL",
         prefix + "ZV\x7f"
                  "96.DAT",
         false},
        {"backslashes and umlauts",
         "logs\\Logb\x81"
         "cher\\a.log",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isWholeName(c.name), c.whole);
        if (!c.whole) {
            EXPECT_EQ(failureOf([&] { (void)openByName(c.name, OpenMode::writing); }),
                      raised(FailureKind::badName));
        }
    }
    // A long directory is no problem as long as each part fits.
    const std::string deep = prefix + std::string(200, 'd');
    fs::create_directory(deep);
    const Text deepName = deep + "/" + std::string(NAME_MAX - 4, 't') + ".dat";
    EXPECT_TRUE(isWholeName(deepName));
    TargetFile target;
    target.open(deepName);
    target.keep();
    EXPECT_TRUE(fs::is_regular_file(std::string(deepName)));
    EXPECT_EQ(entries(), std::vector<std::string>{std::string(200, 'd')});
}

// An existing file named .log is a source log, never a target; a new one may be.
TEST_F(FileNamesTest, ExistingLogIsNoTarget)
{
    for (const char* name : {"a.log", "B.LOG", "c.Log"}) {
        SCOPED_TRACE(name);
        writeFile(name, "log\r\n");
        EXPECT_EQ(failureOf([&] { (void)openByName(pathOf(name), OpenMode::writing); }),
                  raised(FailureKind::keptIntact));
        EXPECT_EQ(contents(name), "log\r\n");
        EXPECT_NO_THROW(::close(openByName(pathOf(name), OpenMode::reading).fd));
    }
    // Typed in other case, it is still the existing log.
    EXPECT_EQ(failureOf([&] { (void)openByName(pathOf("A.LOG"), OpenMode::writing); }),
              raised(FailureKind::keptIntact));
    // Nor is a log made where there is none yet.
    EXPECT_EQ(failureOf([&] { (void)openByName(pathOf("new.log"), OpenMode::writing); }),
              raised(FailureKind::keptIntact));
    EXPECT_FALSE(fs::exists(pathOf("new.log")));
    writeFile("keep.dat", "data\r\n");
    ::close(openByName(pathOf("keep.dat"), OpenMode::writing).fd);
    EXPECT_EQ(contents("keep.dat"), "data\r\n");
    // Looking at a new target creates nothing.
    EXPECT_EQ(openByName(pathOf("new.dat"), OpenMode::writing).fd, -1);
    EXPECT_FALSE(fs::exists(pathOf("new.dat")));
}

TEST(SystemPath, CodePageAndSeparators)
{
    EXPECT_EQ(systemPath("logs\\Logb\x81"
                         "cher\\a.log"),
              "logs/Logb\xc3\xbc"
              "cher/a.log");
    EXPECT_EQ(systemPath(Text(300, 'x')).size(), 300U);
}

TEST_F(FileNamesTest, CurrentDirectory)
{
    const fs::path before = fs::current_path();
    fs::create_directory(
        pathOf("Logb\xc3\xbc"
               "cher"));
    const std::vector<std::pair<std::string, Text>> cases = {
        {"/", "/"},
        {directory_, directory_},
        {pathOf("Logb\xc3\xbc"
                "cher/"),
         directory_ + "/Logb\x81"
                      "cher"},
    };
    for (const auto& [path, shown] : cases) {
        SCOPED_TRACE(path);
        fs::current_path(path);
        EXPECT_EQ(currentDirectory(), shown);
    }
    // A current directory that has been removed has no name any more.
    fs::create_directory(pathOf("gone"));
    fs::current_path(pathOf("gone"));
    fs::remove(pathOf("gone"));
    EXPECT_EQ(failureOf([] { (void)currentDirectory(); }),
              raised(FailureKind::currentDirectory, ENOENT));
    fs::current_path(before);
}

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

// A directory is read once for many names, but never kept as it was: a name
// that appears in another case later is found, and so is one this run made.
TEST(CaseLookup, ReadsADirectoryAgainOnlyOnceItChanged)
{
    CaseLookup names;
    const testing::TempDirectory dir;
    const std::string base = dir.path() + "/";
    testing::writeFile(dir.file("ZV960907.DAT"), "data\r\n");
    EXPECT_EQ(names.resolve(base + "zv960907.dat"), base + "ZV960907.DAT");
    EXPECT_EQ(names.resolve(base + "zv960908.dat"), base + "zv960908.dat");
    EXPECT_EQ(names.directoryReads(), 1U);
    std::filesystem::rename(dir.file("ZV960907.DAT"), dir.file("Zv960908.Dat"));
    // Within one clock tick of the reading the time stamp would not move.
    const timespec past[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.path().c_str(), past, 0), 0);
    EXPECT_EQ(names.resolve(base + "zv960907.dat"), base + "zv960907.dat");
    EXPECT_EQ(names.resolve(base + "ZV960908.DAT"), base + "Zv960908.Dat");
    EXPECT_EQ(names.directoryReads(), 2U);
    {
        TargetFile target;
        target.open(base + "ZV960909.DAT", nullptr, &names);
        target.keep();
    }
    EXPECT_EQ(names.resolve(base + "zv960909.dat"), base + "ZV960909.DAT");
    EXPECT_EQ(names.directoryReads(), 2U) << "what the lookup's user made is known unread";
    // The first in byte order, when several differ only in case.
    testing::writeFile(dir.file("zV960909.DAT"), "");
    EXPECT_EQ(names.resolve(base + "zv960909.dat"), base + "ZV960909.DAT");
    int listingError = -1;
    EXPECT_EQ(names.resolve(base + "none/x.dat", &listingError), base + "none/x.dat");
    EXPECT_EQ(listingError, 0);
    // A lookup of its own reads afresh.
    CaseLookup once;
    EXPECT_EQ(once.resolve(base + "zv960908.dat"), base + "Zv960908.Dat");
    EXPECT_EQ(once.directoryReads(), 1U);
}

}  // namespace
}  // namespace meridox
