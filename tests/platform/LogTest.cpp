#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    const auto after = std::chrono::steady_clock::now();
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");

    const std::string text = folder.Read("Log.txt");
    ASSERT_NE(text.find(": stamped\n"), std::string::npos) << text;
    const long long stamp = std::atoll(text.c_str());
    const auto sinceLoad = std::chrono::duration_cast<std::chrono::milliseconds>(before - g_LoadedAt).count();
    // The process started before it loaded; the clock read after the line was written bounds the
    // stamp from above, whatever the machine's load. The kernel keeps the start in 10 ms ticks,
    // so the stamp may be a few ms early or late.
    const std::chrono::steady_clock::time_point processStart {std::chrono::microseconds(platform::os::ProcessStartMicroseconds())};
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(after - processStart).count();
    EXPECT_GE(stamp, sinceLoad - 10) << text;
    EXPECT_LE(stamp, sinceStart + 10) << text;
}

// Standard error read through a pipe while alive, so that what a test writes there is seen even
// while the process may write no regular file.
class StderrPipe
{
public:
    StderrPipe()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        std::fflush(stderr);
        m_Saved = ::dup(2);
        ::dup2(ends[1], 2);
        ::close(ends[1]);
        m_Reader = std::thread([this, fd = ends[0]] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                m_Text.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
        });
    }
    ~StderrPipe() { Finish(); }
    // Everything written to standard error since the pipe was put in place.
    const std::string& Finish()
    {
        if (m_Saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_Saved, 2);
            ::close(m_Saved);
            m_Saved = -1;
            m_Reader.join();
        }
        return m_Text;
    }

private:
    int m_Saved = -1;
    std::thread m_Reader;
    std::string m_Text;
};

TEST(LogTest, FailedWriteFallsBackToStandardErrorOnceSayingSo)
{
    // A disk that takes nothing more: Log.txt opens, but no write to it goes through. What the
    // log says must still reach someone. (A file-size limit of 0 fails every write to a regular
    // file; standard error is a pipe here, which the limit does not touch.)
    testsupport::TempFolder folder;
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    std::string err;
    {
        StderrPipe pipe;
        struct rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const struct rlimit none {0, previous.rlim_max};
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &none);
        platform::Log::Write("could not write save.dat (write failed: No space left on device)");
        platform::Log::Write("shut down");
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        platform::Log::Close();
        platform::Log::Write("after closing");
        err = pipe.Finish();
    }
    platform::Log::Enable(false);
    platform::Log::SetFolder("");

    const std::string notice = "could not be written (File too large); the log goes to standard error";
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

// Runs `work` on its own thread and says whether it returned within a minute (it returns at once
// unless it hangs, however busy the machine); a thread that did not is left behind, so a hang
// fails the test instead of stalling the suite.
bool ReturnsSoon(std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return returned.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

// The names in folder that start with prefix.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(LogTest, WhatStandsInPlaceOfTheFileIsMovedAsideAndNeverWrittenThrough)
{
    // A link would lead the log into another file and cut it to nothing; a FIFO would hold the
    // game at its first line (no reader) or fill up (a reader that never reads). Each is moved
    // aside as it is, and the log starts in a fresh file of its own.
    struct Case
    {
        const char* what;
        const char* described;
        // Puts the thing at path; other is a file beside the folder that must stay as it is.
        std::function<void(const std::string& path, const std::string& other)> make;
    };
    const std::vector<Case> cases {
        {"symbolic link to a file", "a symbolic link",
         [](const std::string& path, const std::string& other) { ASSERT_EQ(::symlink(other.c_str(), path.c_str()), 0); }},
        {"symbolic link to nowhere", "a symbolic link",
         [](const std::string& path, const std::string& other) {
             ASSERT_EQ(::symlink((other + ".none").c_str(), path.c_str()), 0);
         }},
        {"hard link to a file", "a regular file with other names (a hard link)",
         [](const std::string& path, const std::string& other) { ASSERT_EQ(::link(other.c_str(), path.c_str()), 0); }},
        {"FIFO without a reader", "a FIFO",
         [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder", "a folder",
         [](const std::string& path, const std::string&) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder outside;
        const std::string other = outside / "precious.txt";
        ASSERT_TRUE(outside.Write("precious.txt", "the player's own notes\n"));
        testsupport::TempFolder folder;
        const std::string path = folder / "Log.txt";
        c.make(path, other);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        platform::Log::SetFolder(folder.Path());
        platform::Log::Enable(true);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ReturnsSoon([] {
            platform::Log::Write("engine started");
            platform::Log::Write("shut down");
        }));
        platform::Log::Close();
        platform::Log::Enable(false);
        platform::Log::SetFolder("");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(outside.Read("precious.txt"), "the player's own notes\n");
        EXPECT_FALSE(outside.Exists("precious.txt.none"));
        struct stat now {};
        ASSERT_EQ(::lstat(path.c_str(), &now), 0);
        ASSERT_TRUE(S_ISREG(now.st_mode)) << "Log.txt is not a file of the log's own";
        const std::string log = folder.Read("Log.txt");
        EXPECT_NE(log.find("engine started\n"), std::string::npos) << log;
        EXPECT_NE(log.find("shut down\n"), std::string::npos) << log;

        const std::vector<std::string> aside = NamesStartingWith(folder.Path(), "Log.txt.broken-");
        ASSERT_EQ(aside.size(), 1u);
        struct stat kept {};
        ASSERT_EQ(::lstat((folder / aside[0]).c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, before.st_ino) << "the very thing that stood there is kept";
        EXPECT_NE(log.find(path + " was " + c.described + "; moved aside as " + folder.Path() + "/" + aside[0]),
                  std::string::npos)
            << log;
    }
}

TEST(LogTest, FifoWithAReaderIsNeverWrittenInto)
{
    // A reader that never reads would let the pipe fill and then fail the writes; the pipe is
    // moved aside while it is held open, and nothing reaches its reader.
    testsupport::TempFolder folder;
    const std::string pipe = folder / "Log.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    const std::string filler(900, 'x');
    EXPECT_TRUE(ReturnsSoon([&filler] {
        for (int i = 0; i < 200; ++i)
            platform::Log::Write(filler);
    }));
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the log wrote into the pipe";
    ::close(reader);
    EXPECT_EQ(NamesStartingWith(folder.Path(), "Log.txt.broken-").size(), 1u);
    struct stat now {};
    ASSERT_EQ(::lstat(pipe.c_str(), &now), 0);
    ASSERT_TRUE(S_ISREG(now.st_mode)) << "the log is still the pipe";
    EXPECT_GE(folder.Read("Log.txt").size(), 200u * filler.size());
}

TEST(LogTest, SaveFolderThatIsAFileSendsTheLogToStandardErrorNamingIt)
{
    // The save folder's name taken by a regular file: no log file can be made, and the one line
    // that says so must name what is in the way rather than leave the player with a bare error.
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("save", "not a folder"));
    platform::Log::SetFolder(folder / "save");
    platform::Log::Enable(true);
    testing::internal::CaptureStderr();
    platform::Log::Write("engine started");
    platform::Log::Write("shut down");
    platform::Log::Close();
    const std::string err = testing::internal::GetCapturedStderr();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");

    const std::string notice = folder / "save/Log.txt could not be opened (" + folder / "save" +
        " is not a folder but a regular file); the log goes to standard error\n";
    const auto said = err.find(notice);
    ASSERT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find("could not be opened", said + notice.size()), std::string::npos) << "said once:\n" << err;
    EXPECT_NE(err.find("engine started\n"), std::string::npos) << err;
    EXPECT_NE(err.find("shut down\n", said), std::string::npos) << err;
    EXPECT_EQ(folder.Read("save"), "not a folder");
}

TEST(LogTest, LineFromASignalHandlerIsStampedIntoTheFileOpenedLastUntilTheLogGoesElsewhere)
{
    // The watchdog's handler cannot open the file or take the log's lock: it writes through the
    // file opened last, which OpenNow opens before the step it bounds.
    testsupport::TempFolder folder;
    platform::Log::Enable(false);
    platform::Log::SetFolder(folder.Path());
    platform::Log::Write("held for the file");
    platform::Log::WriteFromSignalHandler("before the file", 15);
    platform::Log::Enable(true);
    platform::Log::OpenNow();
    EXPECT_NE(folder.Read("Log.txt").find(": held for the file\n"), std::string::npos);
    platform::Log::WriteFromSignalHandler("the window did not open", 23);
    platform::Log::Close();
    // After the shutdown closed the log a Write would open it again: so does this line.
    platform::Log::WriteFromSignalHandler("the shutdown did not finish", 27);
    platform::Log::Enable(false);
    platform::Log::WriteFromSignalHandler("log off", 7);
    platform::Log::SetFolder("");

    const std::string text = folder.Read("Log.txt");
    const auto window = text.find(": the window did not open\n");
    ASSERT_NE(window, std::string::npos) << text;
    // Stamped as Write stamps: the milliseconds since the process started.
    const auto lineStart = text.rfind('\n', window) + 1;
    EXPECT_LT(lineStart, window) << text;
    EXPECT_EQ(text.find_first_not_of("0123456789", lineStart), window) << text;
    EXPECT_NE(text.find(": the shutdown did not finish\n", window), std::string::npos) << text;
    EXPECT_EQ(text.find("before the file"), std::string::npos) << text;
    EXPECT_EQ(text.find("log off"), std::string::npos) << text;
}

} // namespace
