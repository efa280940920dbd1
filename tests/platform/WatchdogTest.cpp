#include "platform/Watchdog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Each case runs the watchdog in a child process of its own (the bound ends that process);
// "threadsafe" children start afresh rather than from a fork of this threaded process.
class WatchdogTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WatchdogTest, BoundThatRunsOutEndsTheProcessWithItsCodeAndLine)
{
    EXPECT_EXIT(
        {
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(100, 2, "the shutdown did not finish within 0.1 s of writing the saves");
            // The stuck teardown the bound is for.
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(2), "the shutdown did not finish within 0.1 s of writing the saves\n");
}

TEST_F(WatchdogTest, DisarmedOrNotAllowedItEndsNothing)
{
    EXPECT_EXIT(
        {
            platform::Watchdog::Arm(50, 3, "not allowed in this process");
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(50, 1, "the window did not open");
            platform::Watchdog::Disarm();
            std::this_thread::sleep_for(400ms);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

// A file both the test and its child process name: the child runs the test body afresh, so it
// finds the file by its parent's process id.
std::string MarkerOf(pid_t test) { return ::testing::TempDir() + "watchdog_save_" + std::to_string(test); }

TEST_F(WatchdogTest, SaveBeingWrittenWhenTheBoundRunsOutIsFinishedFirst)
{
    const std::string marker = MarkerOf(::getpid());
    std::remove(marker.c_str());
    EXPECT_EXIT(
        {
            const std::string marker = MarkerOf(::getppid());
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(50, 4, "bound ran out");
            {
                platform::Watchdog::Hold save;
                std::this_thread::sleep_for(500ms);
                std::ofstream(marker) << "whole";
            }
            // A save that would start after the bound ran out waits for the end instead.
            platform::Watchdog::Hold late;
            std::ofstream(marker, std::ios::app) << " and cut";
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(4), "bound ran out");
    std::ifstream written(marker);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "whole");
    std::remove(marker.c_str());
}

} // namespace
