#include "platform/Watchdog.hpp"

#include "platform/Log.hpp"
#include "support/TestXDisplay.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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

// A file both the test and its child process name: the child runs the test body afresh, so it
// finds the file by its parent's process id.
std::string MarkerOf(pid_t test) { return ::testing::TempDir() + "watchdog_save_" + std::to_string(test); }

std::size_t ThreadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(WatchdogTest, BoundThatRunsOutEndsTheProcessWithItsCodeAndLineInTheLogAndOnStandardError)
{
    const std::string folder = MarkerOf(::getpid()) + "_log/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_EXIT(
        {
            platform::Log::SetFolder(MarkerOf(::getppid()) + "_log/");
            platform::Log::Enable(true);
            platform::Log::OpenNow();
            platform::Watchdog::AllowEndingTheProcess();
            const std::size_t threads = ThreadsOfThisProcess();
            platform::Watchdog::Arm(100, 2, "the window did not open within 0.1 s");
            // The window opens faster with no thread in the process: the bound starts none.
            if (ThreadsOfThisProcess() != threads)
                std::_Exit(9);
            // The stuck step the bound is for, here in a call that a signal would interrupt.
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(2), "^the window did not open within 0.1 s\n$");
    std::ifstream log(folder + "Log.txt");
    const std::string text(std::istreambuf_iterator<char>(log), {});
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)[0-9]+: the window did not open within 0.1 s\n$"))) << text;
    std::filesystem::remove_all(folder);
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

TEST_F(WatchdogTest, SaveBeingWrittenWhenTheBoundRunsOutIsFinishedFirst)
{
    const std::string marker = MarkerOf(::getpid());
    std::remove(marker.c_str());
    EXPECT_EXIT(
        {
            const std::string childMarker = MarkerOf(::getppid());
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(50, 4, "bound ran out");
            {
                platform::Watchdog::Hold save;
                std::this_thread::sleep_for(500ms);
                std::ofstream(childMarker) << "whole";
            }
            // A save that would start after the bound ran out waits for the end instead.
            platform::Watchdog::Hold late;
            std::ofstream(childMarker, std::ios::app) << " and cut";
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(4), "bound ran out");
    std::ifstream written(marker);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "whole");
    std::remove(marker.c_str());
}

// A start or teardown that works on a busy machine is slow, not stuck: it is waited for past the
// bound, and ended once it stops.
TEST_F(WatchdogTest, ThreadAtWorkIsWaitedForPastTheBound)
{
    EXPECT_EXIT(
        {
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(500, 5, "the shutdown did not finish");
            for (const auto end = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < end;) {
            }
            std::fputs("worked for three bounds\n", stderr);
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(5), "^worked for three bounds\nthe shutdown did not finish\n$");
}

// A step that waits on another thread of the process (a loader finishing, a thread being joined)
// is slow while that thread works or waits for a processor, however long; threads that only sleep
// are no sign of life, and the bound runs out once nothing works.
TEST_F(WatchdogTest, StepWaitingOnAThreadAtWorkIsWaitedForPastTheBound)
{
    EXPECT_EXIT(
        {
            platform::Watchdog::AllowEndingTheProcess();
            std::thread sleeper([] { std::this_thread::sleep_for(60s); });
            sleeper.detach();
            platform::Watchdog::Arm(500, 5, "the shutdown did not finish");
            // Begun after the arming, and at work across several looks, while this thread sleeps.
            std::thread worker([] {
                for (const auto end = std::chrono::steady_clock::now() + 1500ms;
                     std::chrono::steady_clock::now() < end;) {
                }
            });
            worker.join();
            std::fputs("waited for the thread at work\n", stderr);
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(5), "^waited for the thread at work\nthe shutdown did not finish\n$");
}

// A display that answers, however slowly, is waited for past the bound; one that has answered
// nothing for the whole bound still ends the process, and so does the bound once the process no
// longer waits on the display, however well that answers.
TEST_F(WatchdogTest, WhileTheProcessWaitsOnADisplayTheBoundCountsOnlyItsSilence)
{
    using testsupport::TestXDisplay;
    // Each answer comes a quarter of the bound after the question; the wait lasts three bounds.
    EXPECT_EXIT(
        {
            const TestXDisplay display({.delay = 500ms});
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(2'000, 5, "the display did not answer");
            platform::Watchdog::WaitOnDisplay(display.TcpName().c_str());
            std::this_thread::sleep_for(6s);
            platform::Watchdog::WaitOnDisplay(nullptr);
            platform::Watchdog::Disarm();
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    // Two answers, then silence.
    EXPECT_EXIT(
        {
            const TestXDisplay display({.delay = 200ms, .answers = 2});
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(2'000, 5, "the display did not answer");
            platform::Watchdog::WaitOnDisplay(display.TcpName().c_str());
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(5), "^the display did not answer\n$");
    // The display answers, but the process has gone on to wait on something else.
    EXPECT_EXIT(
        {
            const TestXDisplay display({});
            platform::Watchdog::AllowEndingTheProcess();
            platform::Watchdog::Arm(2'000, 6, "the shutdown did not finish");
            platform::Watchdog::WaitOnDisplay(display.TcpName().c_str());
            std::this_thread::sleep_for(1s);
            platform::Watchdog::WaitOnDisplay(nullptr);
            std::this_thread::sleep_for(30s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(6), "^the shutdown did not finish\n$");
}

} // namespace
