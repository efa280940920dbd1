#include "platform/Log.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace {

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

} // namespace
