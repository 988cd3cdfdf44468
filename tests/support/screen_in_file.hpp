#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.hpp"
#include "support/program_runner.hpp"

namespace meridox::testing {

// A console whose transcript goes into a file, and standard error into
// another, for tests of what a piece of the program shows and reports.
class ScreenInFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        input_ = ::open("/dev/null", O_RDONLY);
        output_ = ::open(dir_.file("screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        savedError_ = ::dup(STDERR_FILENO);
        const int error = ::open(dir_.file("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(error, 0);
        ::dup2(error, STDERR_FILENO);
        ::close(error);
        // Wide enough for the long names of the temporary directory.
        console_ = std::make_unique<Console>(input_, output_, 200);
    }
    void TearDown() override
    {
        console_.reset();
        ::dup2(savedError_, STDERR_FILENO);
        ::close(savedError_);
        ::close(output_);
        ::close(input_);
    }
    std::string screen()
    {
        console_->flush();
        return readFile(dir_.file("screen"));
    }
    std::string errors() { return readFile(dir_.file("errors")); }

    TempDirectory dir_;
    int input_ = -1;
    int output_ = -1;
    int savedError_ = -1;
    std::unique_ptr<Console> console_;
};

}  // namespace meridox::testing
