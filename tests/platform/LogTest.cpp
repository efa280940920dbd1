#include "platform/Log.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Taken while the program loads, before any test touches the log.
const auto g_LoadedAt = std::chrono::steady_clock::now();

TEST(LogTest, LinesBeforeTheLogIsSwitchedOnReachTheFileFirst)
{
    testsupport::TempFolder folder;
    platform::Log::Enable(false);
    platform::Log::SetFolder(folder.Path());
    platform::Log::Write("globalsave.dat: unreadable, kept aside");
    EXPECT_FALSE(folder.Exists("Log.txt"));

    platform::Log::Enable(true);
    platform::Log::Printf("engine started: %dx%d", 640, 480);
    platform::Log::Close();

    const std::string text = folder.Read("Log.txt");
    const auto early = text.find("globalsave.dat: unreadable, kept aside\n");
    const auto later = text.find("engine started: 640x480\n");
    ASSERT_NE(early, std::string::npos) << text;
    ASSERT_NE(later, std::string::npos) << text;
    EXPECT_LT(early, later);

    // A new run starts the file afresh.
    platform::Log::SetFolder(folder.Path() + "/");
    platform::Log::Write("second run");
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    EXPECT_EQ(folder.Read("Log.txt").find("unreadable"), std::string::npos);
}

TEST(LogTest, TimeStampsCountFromTheStartOfTheProcess)
{
    // A log first used some time into the run still stamps the time since launch, so a line
    // such as "first frame presented" tells the whole start-up time.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    testsupport::TempFolder folder;
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    const auto before = std::chrono::steady_clock::now();
    platform::Log::Write("stamped");
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");

    const std::string text = folder.Read("Log.txt");
    ASSERT_NE(text.find(": stamped\n"), std::string::npos) << text;
    const long long stamp = std::atoll(text.c_str());
    const auto sinceLoad = std::chrono::duration_cast<std::chrono::milliseconds>(before - g_LoadedAt).count();
    // The kernel keeps the start in 10 ms ticks, so the stamp may be a few ms early or late.
    EXPECT_GE(stamp, sinceLoad - 10) << text;
    EXPECT_LT(stamp, sinceLoad + 10'000) << text;
}

TEST(LogTest, FailedWriteFallsBackToStandardErrorOnceSayingSo)
{
    // A full disk: Log.txt takes nothing. What the log says must still reach someone.
    testsupport::TempFolder folder;
    ASSERT_EQ(::symlink("/dev/full", (folder / "Log.txt").c_str()), 0);
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    testing::internal::CaptureStderr();
    platform::Log::Write("could not write save.dat (write failed: No space left on device)");
    platform::Log::Write("shut down");
    platform::Log::Close();
    platform::Log::Write("after closing");
    const std::string err = testing::internal::GetCapturedStderr();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");

    const std::string notice = "could not be written (No space left on device); the log goes to standard error";
    const auto first = err.find(notice);
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(notice, first + 1), std::string::npos) << "said once only:\n" << err;
    EXPECT_NE(err.find(folder.Path() + "/Log.txt"), std::string::npos) << err;
    for (const char* line : {"save.dat (write failed: No space left on device)\n", "shut down\n", "after closing\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " missing from:\n" << err;

    // A new folder (a new run) tries the file again.
    testsupport::TempFolder good;
    platform::Log::SetFolder(good.Path());
    platform::Log::Enable(true);
    testing::internal::CaptureStderr();
    platform::Log::Write("second run");
    platform::Log::Close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    EXPECT_NE(good.Read("Log.txt").find("second run\n"), std::string::npos);
}

// Runs `work` on its own thread and says whether it returned within a few seconds; a thread
// that did not is left behind, so a hang fails the test instead of stalling the suite.
bool ReturnsSoon(std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return returned.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST(LogTest, NamedPipeInPlaceOfTheFileNeverHoldsTheGame)
{
    testsupport::TempFolder folder;
    const std::string pipe = folder.Path() + "/Log.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);

    // Nobody reads the pipe: the lines go to standard error.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ReturnsSoon([] { platform::Log::Write("engine started"); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("engine started\n"), std::string::npos);

    // A reader that never reads: the pipe fills, the write fails and the log goes to standard
    // error, saying so once.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    testing::internal::CaptureStderr();
    const std::string filler(900, 'x');
    ASSERT_TRUE(ReturnsSoon([&filler] {
        for (int i = 0; i < 200; ++i)
            platform::Log::Write(filler);
        platform::Log::Write("shut down");
    }));
    const std::string err = testing::internal::GetCapturedStderr();
    ::close(reader);
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    EXPECT_NE(err.find("Log.txt could not be written"), std::string::npos) << err.substr(0, 300);
    EXPECT_NE(err.find("shut down\n"), std::string::npos);
}

} // namespace
