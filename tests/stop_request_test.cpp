#include "process/stop_request.hpp"

#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "console/console.hpp"

namespace meridox {
namespace {

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// Installs the handlers for one test and gives the test binary its own back.
class StopHandlers : public ::testing::Test {
protected:
    StopHandlers()
    {
        for (std::size_t i = 0; i < std::size(handledSignals); ++i) {
            sigaction(handledSignals[i], nullptr, &saved_[i]);
        }
        clearStopRequest();
        installStopHandlers();
    }
    ~StopHandlers() override
    {
        clearStopRequest();
        for (std::size_t i = 0; i < std::size(handledSignals); ++i) {
            sigaction(handledSignals[i], &saved_[i], nullptr);
        }
    }

private:
    struct sigaction saved_[std::size(handledSignals)]{};
};

TEST_F(StopHandlers, ASignalIsTheCauseAndNamesItself)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        clearStopRequest();
        EXPECT_FALSE(stopRequested());
        ASSERT_EQ(raise(signalNumber), 0);
        EXPECT_TRUE(stopRequested());
        EXPECT_EQ(stopCause(), StopCause::signal);
        EXPECT_EQ(stopSignal(), signalNumber);
        try {
            throwStopRequested();
        } catch (const StopRequested& stop) {
            EXPECT_EQ(stop.cause(), StopCause::signal);
            EXPECT_EQ(stop.signalNumber(), signalNumber);
        }
    }
}

TEST_F(StopHandlers, FirstRequestWins)
{
    requestStop(StopCause::keyboardClosed);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(stopCause(), StopCause::keyboardClosed);
    EXPECT_EQ(stopSignal(), 0);
}

TEST_F(StopHandlers, HandlersDoNotRestartAndPipesAndFileSizeLimitsAreIgnored)
{
    struct sigaction action {};
    sigaction(SIGINT, nullptr, &action);
    EXPECT_EQ(action.sa_flags & SA_RESTART, 0);
    sigaction(SIGPIPE, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    sigaction(SIGXFSZ, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

TEST_F(StopHandlers, ASignalIgnoredAtTheStartStaysIgnored)
{
    signal(SIGHUP, SIG_IGN);
    installStopHandlers();
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_FALSE(stopRequested());
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(stopSignal(), SIGTERM);
}

TEST_F(StopHandlers, CtrlCEndsAWaitingPrompt)
{
    int keyboard[2];
    int screen[2];
    ASSERT_EQ(pipe(keyboard), 0);
    ASSERT_EQ(pipe(screen), 0);
    int signalNumber = 0;
    {
        Console console(keyboard[0], screen[1], 80);
        const pthread_t prompting = pthread_self();
        // Whether the signal comes before or during the wait, the prompt ends.
        std::thread interrupter([prompting] { pthread_kill(prompting, SIGINT); });
        try {
            (void)console.askLine("Name ");
        } catch (const StopRequested& stop) {
            signalNumber = stop.cause() == StopCause::signal ? stop.signalNumber() : -1;
        }
        interrupter.join();
    }
    EXPECT_EQ(signalNumber, SIGINT);
    for (const int fd : {keyboard[0], keyboard[1], screen[0], screen[1]}) {
        close(fd);
    }
}

}  // namespace
}  // namespace meridox
