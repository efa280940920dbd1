/*
 * Checks that SaveFolderLock takes an exclusive lock on the file .lock inside a save folder, and
 * that a regular file already there is neither rewritten, truncated nor replaced. A second lock
 * object gets HeldElsewhere, even in the same process, and a lock held by a process ends when that
 * process is killed. Take answers with its result, a notice and a why string. When something other
 * than a regular file stands at .lock, Take moves it aside under a name beginning .lock.broken-,
 * locks a fresh file in its place and says so in the notice. Taking on another folder lets go of
 * the first, as Release does.
 */
#include "platform/SaveFolderLock.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SaveFolderLock;
using eResult = SaveFolderLock::eResult;

// Discards the notice, and fails the test without stopping it if Take filled in why.
eResult TakeOn(SaveFolderLock& lock, const std::string& folder)
{
    std::string notice;
    std::string why;
    const eResult result = lock.Take(folder, notice, why);
    EXPECT_EQ(why, "");
    return result;
}

// Looks only at the folder's own entries, not below; rfind(prefix, 0) == 0 holds exactly when the
// name begins with prefix.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(SaveFolderLockTest, OneHolderAtATimeAndTheFileIsNeverWrittenOrCut)
{
    testsupport::TempFolder folder;
    // Whatever a lock file holds (an older build's, a player's) stays as it is.
    ASSERT_TRUE(folder.Write(".lock", "left here\n"));
    struct stat before {};
    ASSERT_EQ(::stat((folder / ".lock").c_str(), &before), 0);

    SaveFolderLock first;
    // The trailing slash makes no difference: the lock still sits at folder/.lock.
    ASSERT_EQ(TakeOn(first, folder.Path() + "/"), eResult::Held);
    EXPECT_EQ(first.Path(), folder / ".lock");
    EXPECT_EQ(TakeOn(first, folder.Path()), eResult::Held) << "a holder asking again keeps it";

    // Locks on separate opens exclude each other even inside one process, as two copies do.
    SaveFolderLock second;
    EXPECT_EQ(TakeOn(second, folder.Path()), eResult::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(folder.Read(".lock"), "left here\n");
    struct stat after {};
    ASSERT_EQ(::stat((folder / ".lock").c_str(), &after), 0);
    // The same inode means no new file took its place; an mtime equal to the nanosecond means
    // nothing was written to it.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    first.Release();
    EXPECT_EQ(TakeOn(second, folder.Path()), eResult::Held);
    EXPECT_EQ(folder.Read(".lock"), "left here\n");

    // A lock on another folder lets go of the first.
    testsupport::TempFolder other;
    // Moving second to another folder creates an empty lock file there, and first can then take
    // the old folder, which shows second let it go.
    ASSERT_EQ(TakeOn(second, other.Path()), eResult::Held);
    EXPECT_EQ(other.Read(".lock"), "") << "made empty where none was";
    EXPECT_EQ(TakeOn(first, folder.Path()), eResult::Held);
}

TEST(SaveFolderLockTest, ProcessThatDiesHoldingTheFolderLeavesItFree)
{
    testsupport::TempFolder folder;
    int ready[2];
    // The pipe makes the parent wait until the child reports whether it holds the lock, so
    // whileAlive is tried while the lock is surely held.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never returns into the test framework: it sleeps in pause until SIGKILL, so the
    // lock can only end with the process itself.
    if (child == 0) {
        ::close(ready[0]);
        SaveFolderLock held;
        std::string notice;
        std::string why;
        const char said = held.Take(folder.Path(), notice, why) == eResult::Held ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        // Held until killed: no release, no exit of its own.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    SaveFolderLock lock;
    const eResult whileAlive = TakeOn(lock, folder.Path());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(said, 'y');
    EXPECT_EQ(whileAlive, eResult::HeldElsewhere);
    EXPECT_EQ(TakeOn(lock, folder.Path()), eResult::Held) << "the crashed holder's lock went with it";
}

TEST(SaveFolderLockTest, WhatStandsInTheLockFilesPlaceIsMovedAsideAndNeverFollowed)
{
    struct Case
    {
        const char* what;
        const char* described;
        // Puts the thing at path; other is a file outside the folder that must stay as it is.
        std::function<void(const std::string& path, const std::string& other)> make;
    };
    const std::vector<Case> cases {
        {"symbolic link to a file", "a symbolic link",
         [](const std::string& path, const std::string& other) { ASSERT_EQ(::symlink(other.c_str(), path.c_str()), 0); }},
        {"symbolic link to nowhere", "a symbolic link",
         [](const std::string& path, const std::string& other) {
             // A dangling link whose target is checked afterwards, so following it and creating
             // the file would show.
             ASSERT_EQ(::symlink((other + ".none").c_str(), path.c_str()), 0);
         }},
        {"FIFO", "a FIFO", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder", "a folder", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder outside;
        const std::string other = outside / "precious.txt";
        ASSERT_TRUE(outside.Write("precious.txt", "the player's own notes\n"));
        testsupport::TempFolder folder;
        const std::string path = folder / ".lock";
        c.make(path, other);
        struct stat before {};
        // lstat does not follow links, so before describes the obstacle itself, not what a link
        // points to.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        SaveFolderLock lock;
        std::string notice;
        std::string why;
        ASSERT_EQ(lock.Take(folder.Path(), notice, why), eResult::Held) << why;
        EXPECT_EQ(outside.Read("precious.txt"), "the player's own notes\n");
        EXPECT_FALSE(outside.Exists("precious.txt.none"));
        struct stat now {};
        ASSERT_EQ(::lstat(path.c_str(), &now), 0);
        EXPECT_TRUE(S_ISREG(now.st_mode));
        const std::vector<std::string> aside = NamesStartingWith(folder.Path(), ".lock.broken-");
        ASSERT_EQ(aside.size(), 1u);
        struct stat kept {};
        ASSERT_EQ(::lstat((folder / aside[0]).c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, before.st_ino) << "the very thing that stood there is kept";
        // The notice names the lock path, the word for what stood there, and the full path it was
        // moved to.
        EXPECT_EQ(notice, path + " was " + c.described + "; moved aside as " + folder.Path() + "/" + aside[0]);

        // The fresh file is the one held.
        SaveFolderLock second;
        // A separate lock object finding it held shows the fresh regular file is the one locked.
        EXPECT_EQ(TakeOn(second, folder.Path()), eResult::HeldElsewhere);
    }
}

} // namespace
