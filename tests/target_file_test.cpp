#include "files/target_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/failure.hpp"

#include "support/program_runner.hpp"
#include "support/raised_failure.hpp"

namespace meridox {
namespace {

class TargetFileTest : public ::testing::Test {
protected:
    std::string contents() const
    {
        std::ifstream file(name_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static testing::RaisedFailure failureOfWrite(TargetFile& target, const Text& text)
    {
        return testing::failureOf([&] { target.writeLine(text); });
    }

    testing::TempDirectory temp_;
    std::string directory_ = temp_.path();
    std::string name_ = directory_ + "/ZV960907.DAT";
};

TEST_F(TargetFileTest, LinesLandAsGivenWithTheirLineEnds)
{
    const Text record = "02.09.1995;14:00;QQ1ABC;JO40XP;325;\x84\x1a";
    const Text longest(maxTextLength, 'y');
    TargetFile target;
    target.open(name_);
    target.writeLine("\r\n");
    target.writeLine(record + "\r\n");
    target.writeLine(Text("a\0b\r\n", 5));
    target.writeLine(longest + "\r\n");
    // Each line is in the file as soon as it is written.
    EXPECT_EQ(contents(), "\r\n" + record + "\r\n" + Text("a\0b", 3) + "\r\n" + longest + "\r\n");
    target.close();
}

// Emptied only when told, so that a source without a header leaves it whole.
TEST_F(TargetFileTest, OpenKeepsAnExistingFileUntilCutToEmpty)
{
    std::ofstream(name_, std::ios::binary) << "old contents\r\n";
    TargetFile target;
    target.open(name_);
    EXPECT_EQ(contents(), "old contents\r\n");
    target.cutToEmpty();
    EXPECT_EQ(contents(), "");
    target.writeLine("new\r\n");
    target.close();
    EXPECT_EQ(contents(), "new\r\n");
}

// One run per target: a second open of the same file is refused while the
// first is open, and the first one's lines stay whole.
TEST_F(TargetFileTest, SecondOpenOfALockedTargetIsRefused)
{
    TargetFile first;
    first.open(name_);
    first.cutToEmpty();
    first.writeLine("first\r\n");
    TargetFile second;
    EXPECT_EQ(testing::failureOf([&] { second.open(name_); }),
              testing::raised(FailureKind::locked, EWOULDBLOCK));
    EXPECT_FALSE(second.isOpen());
    first.writeLine("again\r\n");
    first.close();
    EXPECT_EQ(contents(), "first\r\nagain\r\n");
    // Closed, the lock is gone.
    second.open(name_);
    second.close();
}

TEST_F(TargetFileTest, CreatedWithOrdinaryPermissions)
{
    const mode_t mask = ::umask(022);
    TargetFile target;
    target.open(name_);
    target.close();
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(name_).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST_F(TargetFileTest, FullDeviceFailsForWantOfSpace)
{
    TargetFile target;
    try {
        target.open(Text("/dev/full"));
    } catch (const Failure&) {
        GTEST_SKIP() << "/dev/full cannot be opened here";
    }
    EXPECT_EQ(failureOfWrite(target, "QQ1ABC"), testing::raised(FailureKind::writing, ENOSPC));
}

TEST_F(TargetFileTest, OtherWriteErrorCarriesItsErrno)
{
    // Writing to the start of the own address space fails with EIO.
    TargetFile target;
    try {
        target.open(Text("/proc/self/mem"));
    } catch (const Failure&) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    EXPECT_EQ(failureOfWrite(target, "QQ1ABC"), testing::raised(FailureKind::writing, EIO));
}

// The descriptor of this process that is open on path, or -1.
int descriptorOf(const std::string& path)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

TEST_F(TargetFileTest, FailedCloseIsAWriteFailure)
{
    TargetFile target;
    target.open(name_);
    target.writeLine("QQ1ABC");
    // What NFS or a quota would report only at the close, as a closed
    // descriptor makes the system report it.
    const int fd = descriptorOf(name_);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::close(fd), 0);
    EXPECT_EQ(testing::failureOf([&] { target.finish(); }),
              testing::raised(FailureKind::writing, EBADF));
    EXPECT_FALSE(target.isOpen());
    EXPECT_NO_THROW(target.finish());

    TargetFile good;
    good.open(directory_ + "/good.dat");
    good.writeLine("QQ1ABC");
    EXPECT_NO_THROW(good.finish());
    EXPECT_FALSE(good.isOpen());
}

TEST_F(TargetFileTest, FileNumberStates)
{
    TargetFile target;
    target.close();  // never opened: nothing happens
    EXPECT_THROW(target.writeLine("x"), std::logic_error);

    target.open(name_);
    EXPECT_THROW(target.open(name_), std::logic_error);
    target.close();
    target.close();
    EXPECT_FALSE(target.isOpen());
    EXPECT_THROW(target.writeLine("x"), std::logic_error);
}

// Only a file that this run created goes again, and only while its name
// still leads to it.
TEST_F(TargetFileTest, RemoveIfCreatedTakesOnlyTheOwnNewFile)
{
    {
        TargetFile target;
        target.open(name_);
        target.removeIfCreated();
        EXPECT_FALSE(testing::fileExists(name_));
    }
    std::ofstream(name_, std::ios::binary) << "old contents\r\n";
    {
        TargetFile target;
        target.open(name_);
        target.removeIfCreated();
        EXPECT_EQ(contents(), "old contents\r\n");
    }
    // Created through a link whose file did not exist: the file goes, the link stays.
    const std::string linked = directory_ + "/made.dat";
    std::filesystem::create_symlink("made.dat", directory_ + "/link.dat");
    {
        TargetFile target;
        target.open(directory_ + "/link.dat");
        EXPECT_TRUE(testing::fileExists(linked));
        target.removeIfCreated();
        EXPECT_FALSE(testing::fileExists(linked));
    }
    // Replaced under its name by another file: that one stays.
    {
        TargetFile target;
        target.open(name_ + ".new");
        std::filesystem::remove(name_ + ".new");
        std::ofstream(name_ + ".new", std::ios::binary) << "other\r\n";
        target.removeIfCreated();
        EXPECT_TRUE(testing::fileExists(name_ + ".new"));
    }
}

// Both kinds of lock held on the same file by another open refuse it.
TEST_F(TargetFileTest, EitherKindOfLockRefusesTheFile)
{
    std::ofstream(name_, std::ios::binary) << "held\r\n";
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
