#include "files/target_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/failure.hpp"

#include "support/program_runner.hpp"
#include "support/raised_failure.hpp"

namespace meridox {
namespace {

namespace fs = std::filesystem;

class TargetFileTest : public ::testing::Test {
protected:
    std::string contents() const { return testing::readFile(name_); }

    // The names in the directory, the target's temporary one among them.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string temporaryName() const
    {
        return ".ZV960907.DAT.meridox-" + std::to_string(::getpid());
    }

    static testing::RaisedFailure failureOfWrite(TargetFile& target, const Text& text)
    {
        return testing::failureOf([&] { target.writeLine(text); });
    }

    testing::TempDirectory temp_;
    std::string directory_ = temp_.path();
    std::string name_ = directory_ + "/ZV960907.DAT";
};

TEST_F(TargetFileTest, LinesLandAsGivenAndAppearWholeWhenKept)
{
    const Text record = "02.09.1995;14:00;QQ1ABC;JO40XP;325;\x84\x1a";
    const Text longest(maxTextLength, 'y');
    TargetFile target;
    target.open(name_);
    target.writeLine("\r\n");
    target.writeLine(record + "\r\n");
    target.writeLine(Text("a\0b\r\n", 5));
    target.writeLine(longest + "\r\n");
    // Beside the target, under a name of its own, until it is kept.
    EXPECT_EQ(entries(), std::vector<std::string>{temporaryName()});
    target.keep();
    EXPECT_FALSE(target.isOpen());
    EXPECT_EQ(entries(), std::vector<std::string>{"ZV960907.DAT"});
    EXPECT_EQ(contents(), "\r\n" + record + "\r\n" + Text("a\0b", 3) + "\r\n" + longest + "\r\n");
}

// Whatever is not kept leaves the target byte for byte as it was, or absent.
TEST_F(TargetFileTest, WhatIsNotKeptLeavesTheTargetAsItWas)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "existing target" : "new target");
        if (existed) {
            testing::writeFile(name_, "old contents\r\n");
        }
        for (const bool byDestructor : {false, true}) {
            TargetFile target;
            target.open(name_);
            EXPECT_EQ(target.fateUnlessKept(),
                      existed ? TargetFate::oldContentKept : TargetFate::notCreated);
            target.writeLine("new\r\n");
            if (!byDestructor) {
                target.discard();
                EXPECT_FALSE(target.isOpen());
            }
        }
        EXPECT_EQ(entries(),
                  existed ? std::vector<std::string>{"ZV960907.DAT"} : std::vector<std::string>{});
        if (existed) {
            EXPECT_EQ(contents(), "old contents\r\n");
        }
    }
}

// The replaced file keeps the mode of the old one, and its owner and group
// where the run may set them; a new one gets 0666 less the umask.
TEST_F(TargetFileTest, ModeOwnerAndGroupCarryOver)
{
    const mode_t mask = ::umask(022);
    {
        TargetFile target;
        target.open(name_);
        target.keep();
    }
    ::umask(mask);
    EXPECT_EQ(fs::status(name_).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(::chmod(name_.c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name_.c_str(), 65534, 65534), 0);
    }
    TargetFile target;
    target.open(name_);
    target.writeLine("new\r\n");
    target.keep();
    struct stat status {};
    ASSERT_EQ(::stat(name_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604U);
    if (root) {
        EXPECT_EQ(status.st_uid, 65534U);
        EXPECT_EQ(status.st_gid, 65534U);
    }
    EXPECT_EQ(contents(), "new\r\n");
}

// One run per target: a second open of the same file is refused while the
// first holds it; once the first has kept its lines, the target is free.
TEST_F(TargetFileTest, SecondOpenOfALockedTargetIsRefused)
{
    testing::writeFile(name_, "old\r\n");
    TargetFile first;
    first.open(name_);
    first.writeLine("first\r\n");
    TargetFile second;
    EXPECT_EQ(testing::failureOf([&] { second.open(name_); }),
              testing::raised(FailureKind::locked, EWOULDBLOCK));
    EXPECT_FALSE(second.isOpen());
    first.writeLine("again\r\n");
    first.keep();
    EXPECT_EQ(contents(), "first\r\nagain\r\n");
    second.open(name_);
    second.discard();
    EXPECT_EQ(contents(), "first\r\nagain\r\n");
}

TEST_F(TargetFileTest, FullDeviceIsWrittenDirectlyAndFailsForWantOfSpace)
{
    TargetFile target;
    try {
        target.open(Text("/dev/full"));
    } catch (const Failure&) {
        GTEST_SKIP() << "/dev/full cannot be opened here";
    }
    EXPECT_EQ(target.fateUnlessKept(), TargetFate::partlyWritten);
    EXPECT_EQ(failureOfWrite(target, "QQ1ABC"), testing::raised(FailureKind::writing, ENOSPC));
}

// A file-size limit fails the write with EFBIG (SIGXFSZ ignored, as the
// program ignores it); the line that did not fit is taken back.
TEST_F(TargetFileTest, OtherWriteErrorCarriesItsErrno)
{
    testing::writeFile(name_, "old\r\n");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    TargetFile target;
    target.open(name_);
    target.writeLine("12345\r\n");
    rlimit small = before;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const testing::RaisedFailure failure = failureOfWrite(target, "67890\r\n");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(failure, testing::raised(FailureKind::writing, EFBIG));
    EXPECT_EQ(testing::readFile(directory_ + "/" + temporaryName()), "12345\r\n");
    target.discard();
    EXPECT_EQ(contents(), "old\r\n");
}

// The descriptor of this process that is open on path, or -1.
int descriptorOf(const std::string& path)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == path) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

// What NFS or a quota would report only at the flush or the close fails the
// keep, as a closed descriptor makes the system report it: the target stays.
TEST_F(TargetFileTest, FailedFlushIsAWriteFailureAndKeepsTheOldFile)
{
    testing::writeFile(name_, "old\r\n");
    TargetFile target;
    target.open(name_);
    target.writeLine("QQ1ABC");
    const int fd = descriptorOf(directory_ + "/" + temporaryName());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::close(fd), 0);
    EXPECT_EQ(testing::failureOf([&] { target.keep(); }),
              testing::raised(FailureKind::writing, EBADF));
    EXPECT_FALSE(target.isOpen());
    EXPECT_EQ(entries(), std::vector<std::string>{"ZV960907.DAT"});
    EXPECT_EQ(contents(), "old\r\n");
}

TEST_F(TargetFileTest, FileNumberStates)
{
    TargetFile target;
    target.discard();  // never opened: nothing happens
    EXPECT_THROW(target.writeLine("x"), std::logic_error);
    EXPECT_THROW(target.keep(), std::logic_error);

    target.open(name_);
    EXPECT_THROW(target.open(name_), std::logic_error);
    target.discard();
    target.discard();
    EXPECT_FALSE(target.isOpen());
    EXPECT_THROW(target.writeLine("x"), std::logic_error);
}

// The chain of links is followed once: the file is written where it ends,
// and the links stay links.
TEST_F(TargetFileTest, LinksStayLinks)
{
    fs::create_directory(directory_ + "/data");
    fs::create_symlink("data/real.dat", directory_ + "/hop.dat");
    fs::create_symlink("hop.dat", directory_ + "/link.dat");
    for (const char* content : {"first\r\n", "second\r\n"}) {
        TargetFile target;
        target.open(directory_ + "/link.dat");
        target.writeLine(content);
        target.keep();
        EXPECT_TRUE(fs::is_symlink(directory_ + "/link.dat"));
        EXPECT_TRUE(fs::is_symlink(directory_ + "/hop.dat"));
        EXPECT_EQ(testing::readFile(directory_ + "/data/real.dat"), content);
    }
    // Not kept: nothing is made where the chain ends.
    fs::create_symlink("data/none.dat", directory_ + "/dangling.dat");
    TargetFile target;
    target.open(directory_ + "/dangling.dat");
    target.writeLine("x\r\n");
    target.discard();
    EXPECT_FALSE(fs::exists(directory_ + "/data/none.dat"));
    EXPECT_TRUE(fs::is_symlink(directory_ + "/dangling.dat"));
}

// Both kinds of lock held on the same file by another open refuse it.
TEST_F(TargetFileTest, EitherKindOfLockRefusesTheFile)
{
    testing::writeFile(name_, "held\r\n");
    for (const bool recordLock : {false, true}) {
        SCOPED_TRACE(recordLock ? "open file description lock" : "flock");
        const int holder = ::open(name_.c_str(), O_RDWR);
        ASSERT_GE(holder, 0);
        if (recordLock) {
            struct flock record {};
            record.l_type = F_WRLCK;
            record.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &record), 0);
        } else {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        TargetFile target;
        EXPECT_EQ(testing::failureOf([&] { target.open(name_); }),
                  testing::raised(FailureKind::locked, EWOULDBLOCK));
        EXPECT_FALSE(target.isOpen());
        ::close(holder);
        EXPECT_NO_THROW(target.open(name_));
    }
    EXPECT_EQ(contents(), "held\r\n");
}

}  // namespace
}  // namespace meridox
