// Keeping a refused save file aside when the disk is nearly full, when the file is not a
// regular file or far too large, and when nothing can be kept aside at all: the player's old
// bytes always survive the run, and no odd file type ever blocks or floods the disk.
#include "app/SaveFile.hpp"

#include "app/Application.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "platform/SafeFileWriter.hpp"

#include "AppFixture.hpp"
#include "SaveTestSupport.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using savetest::Bytes;
using namespace std::string_literals;

namespace {

using Point = platform::SafeFileWriter::eFailurePoint;
using SaveFileTest = savetest::SaveFolderTest;

// The two save files, each with its own load and the save that writes it.
struct SaveFileKind
{
    const char* name;
    std::function<eSaveLoadResult()> load;
    std::function<bool()> save;
};

std::vector<SaveFileKind> Kinds()
{
    return {
        {"globalsave.dat", [] { return g_GlobalSaveData.Load(); }, [] { return g_GlobalSaveData.Save(); }},
        {"save.dat", [] { return g_SaveData.Load(); }, [] { return g_SaveData.Save(); }},
    };
}

std::string ForeignFile() { return Bytes().Version(20220720).Array(1).Int(5).Data(); }

struct stat Lstat(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Runs work on a thread of its own. While it has not finished after a minute (it finishes at once
// unless it blocks, however busy the machine) it is taken to be blocked opening the FIFO at fifo, whose other end is then opened to let it go, and the
// result is false. A blocked reader gets a writer that closes at once (end of file); a blocked
// writer gets a reader that stays open until the work is done.
bool FinishesWithoutBlocking(const std::string& fifo, bool workWrites, const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    bool blocked = false;
    std::vector<int> readers;
    for (auto wait = std::chrono::seconds(60); done.wait_for(wait) != std::future_status::ready;
         wait = std::chrono::seconds(1)) {
        blocked = true;
        const int fd = ::open(fifo.c_str(), (workWrites ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
        if (fd >= 0 && workWrites)
            readers.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    done.get();
    for (const int fd : readers)
        ::close(fd);
    return !blocked;
}

TEST_F(SaveFileTest, OnlyAWholeSaveOfAnotherVersionIsKeptAsOne)
{
    // Its version, then one member array of whatever another version holds, ending the file.
    const std::vector<std::pair<const char*, std::string>> saves {
        {"empty members", Bytes().Version(20990101).Array(0).Data()},
        {"version 0", Bytes().Version(0).Array(1).Int(1).Data()},
        {"every kind of value",
         Bytes()
             .Version(20230101)
             .Array(13)
             .Raw("\xC0\xC2\xC3")               // nil, false, true
             .Raw("\xCA\x3F\x80\x00\x00"s)      // float 32
             .Raw("\xCB\x3F\xF0\0\0\0\0\0\0"s)  // float 64
             .Int(-70000)
             .Uint(1ull << 40)
             .String("name")
             .Bin("\x01\x02")
             .Raw("\x81\xA1k\x92\x01\x02")      // {"k": [1, 2]}
             .Raw("\xC7\x02\x05" "ab")          // ext 8
             .Raw("\xD6\x05\x00\x00\x00\x01"s)  // fixext 4
             .Array(1)
             .Array(1)
             .Zeros(2)
             .Data()},
    };
    for (const SaveFileKind& kind : Kinds()) {
        for (const auto& [what, bytes] : saves) {
            SCOPED_TRACE(std::string(kind.name) + ": " + what);
            SaveFile::ResetRunState();
            for (const std::string& name : FilesStartingWith(kind.name))
                std::filesystem::remove(Folder() / name);
            ASSERT_TRUE(Folder().Write(kind.name, bytes));
            EXPECT_EQ(kind.load(), eSaveLoadResult::OtherVersion);
            const auto kept = FilesStartingWith(std::string(kind.name) + ".other-version-");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(Folder().Read(kept[0]), bytes);
            EXPECT_TRUE(FilesStartingWith(std::string(kind.name) + ".broken-").empty());
        }
    }
}

TEST_F(SaveFileTest, FileThatCannotBeCopiedAsideIsMovedAsideInstead)
{
    // A nearly full disk: the copy aside fails half-way. The refused file itself is then moved
    // aside, so the next save cannot overwrite the player's only copy.
    for (const SaveFileKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string foreign = ForeignFile();
        ASSERT_TRUE(Folder().Write(kind.name, foreign));
        platform::SafeFileWriter::InjectFailure(Point::HalfWay);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kind.load(), eSaveLoadResult::OtherVersion);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("moved aside as"), std::string::npos) << log;

        EXPECT_TRUE(kind.save());
        const auto kept = FilesStartingWith(std::string(kind.name) + ".other-version-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Folder().Read(kept[0]), foreign);
        EXPECT_EQ(kind.load(), eSaveLoadResult::Loaded);
        EXPECT_TRUE(FilesStartingWith(std::string(kind.name) + ".tmp").empty());
    }
}

TEST_F(SaveFileTest, FileThatCannotBeKeptAsideIsNeverOverwrittenInThatRun)
{
    // Neither a copy nor a move succeeds: the file stays where it is, untouched, and every save
    // of this run goes to one fresh name beside it.
    for (const SaveFileKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        SaveFile::ResetRunState();
        const std::string foreign = ForeignFile();
        ASSERT_TRUE(Folder().Write(kind.name, foreign));
        platform::SafeFileWriter::InjectFailure(Point::HalfWay);
        platform::SafeFileWriter::InjectFailure(Point::MoveAside);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kind.load(), eSaveLoadResult::OtherVersion);
        EXPECT_FALSE(kind.save());
        g_GlobalSaveData.SeVolume = 40;
        EXPECT_FALSE(kind.save());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("it stays in place and is not replaced in this run"), std::string::npos) << log;

        EXPECT_EQ(Folder().Read(kind.name), foreign);
        EXPECT_TRUE(FilesStartingWith(std::string(kind.name) + ".other-version-").empty());
        const auto instead = FilesStartingWith(std::string(kind.name) + ".unsaved-");
        ASSERT_EQ(instead.size(), 1u);
        EXPECT_NE(log.find("saved as " + Folder().Path() + "/" + instead[0] + " instead"), std::string::npos) << log;
        // What went there is a whole save of this run.
        const std::string bytes = Folder().Read(instead[0]);
        std::string error;
        if (std::string(kind.name) == "globalsave.dat") {
            GlobalSaveData written;
            ASSERT_EQ(written.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
                      eSaveLoadResult::Loaded);
            EXPECT_EQ(written.SeVolume, 40);
        } else {
            auto written = std::make_unique<SaveData>();
            EXPECT_EQ(written->Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
                      eSaveLoadResult::Loaded);
        }
    }
    // The next run (program start) may replace the file again once it is kept aside.
    SaveFile::ResetRunState();
    ASSERT_TRUE(Folder().Write("globalsave.dat", ForeignFile()));
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::OtherVersion);
    EXPECT_TRUE(g_GlobalSaveData.Save());
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
}

TEST_F(SaveFileTest, LinkToADeviceAndAHugeSparseFileAreMovedAsideWithoutCopying)
{
    // Reading stops at 64 MiB; keeping aside must not copy more than that either (a link to
    // /dev/zero would otherwise be copied until the disk is full).
    struct Case
    {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    const std::vector<Case> cases {
        {"link to /dev/zero", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
        {"2 GiB sparse file",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             const bool ok = fd >= 0 && ::ftruncate(fd, off_t {2} << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return ok;
         }},
    };
    for (const Case& c : cases) {
        for (const SaveFileKind& kind : Kinds()) {
            SCOPED_TRACE(std::string(c.what) + " as " + kind.name);
            testsupport::TempFolder folder;
            g_SaveFolder = folder.Path() + "/";
            const std::string path = folder / kind.name;
            ASSERT_TRUE(c.make(path));
            const struct stat before = Lstat(path);

            EXPECT_EQ(kind.load(), eSaveLoadResult::Broken);
            EXPECT_TRUE(kind.save());

            // The folder holds the new save and the very same entry moved aside, nothing else.
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            const std::size_t files = std::string(kind.name) == "save.dat" ? 3u : 2u;
            ASSERT_EQ(names.size(), files) << testing::PrintToString(names);
            const auto aside = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return n.rfind(std::string(kind.name) + ".broken-", 0) == 0;
            });
            ASSERT_NE(aside, names.end()) << testing::PrintToString(names);
            const struct stat moved = Lstat(folder / *aside);
            EXPECT_EQ(moved.st_ino, before.st_ino);
            EXPECT_EQ(moved.st_mode, before.st_mode);
            EXPECT_LT(moved.st_blocks, 64);
            EXPECT_EQ(kind.load(), eSaveLoadResult::Loaded);
        }
    }
}

TEST_F(SaveFileTest, FifoNeverBlocksLoadingOrSaving)
{
    for (const SaveFileKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string path = Folder() / kind.name;
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        eSaveLoadResult result = eSaveLoadResult::Loaded;
        ASSERT_TRUE(FinishesWithoutBlocking(path, false, [&] { result = kind.load(); })) << "loading blocked";
        EXPECT_EQ(result, eSaveLoadResult::Broken);
        const auto aside = FilesStartingWith(std::string(kind.name) + ".broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(S_ISFIFO(Lstat(Folder() / aside[0]).st_mode));

        // A FIFO left at the temporary name of a save is not written into either.
        const std::string temporary = platform::SafeFileWriter::TemporaryPath(path);
        ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
        bool saved = false;
        ASSERT_TRUE(FinishesWithoutBlocking(temporary, true, [&] { saved = kind.save(); })) << "saving blocked";
        EXPECT_TRUE(saved);
        EXPECT_EQ(kind.load(), eSaveLoadResult::Loaded);
        EXPECT_FALSE(Folder().Exists(platform::SafeFileWriter::TemporaryPath(kind.name)));
    }
}

// Whatever a crash or another program left at the temporary name goes before the save writes
// there: a link is never written through, whether it leads to a file or nowhere.
TEST_F(SaveFileTest, LeftoverAtTemporaryNameIsReplacedNotWrittenThrough)
{
    const std::string outside = Folder() / "outside.txt";
    const struct Leftover
    {
        const char* what;
        std::function<bool(const std::string&)> make;
    } leftovers[] = {
        {"plain file",
         [](const std::string& p) {
             std::FILE* f = std::fopen(p.c_str(), "w");
             return f && std::fclose(f) == 0;
         }},
        {"link to a file", [&](const std::string& p) { return ::symlink(outside.c_str(), p.c_str()) == 0; }},
        {"dangling link", [](const std::string& p) { return ::symlink("/nonexistent/x", p.c_str()) == 0; }},
    };
    for (const SaveFileKind& kind : Kinds()) {
        for (const Leftover& leftover : leftovers) {
            SCOPED_TRACE(std::string(kind.name) + ", " + leftover.what);
            {
                std::FILE* f = std::fopen(outside.c_str(), "w");
                ASSERT_NE(f, nullptr);
                std::fputs("untouched", f);
                std::fclose(f);
            }
            const std::string temporary = platform::SafeFileWriter::TemporaryPath(Folder() / kind.name);
            ASSERT_TRUE(leftover.make(temporary));
            EXPECT_TRUE(kind.save());
            EXPECT_EQ(kind.load(), eSaveLoadResult::Loaded);
            EXPECT_TRUE(S_ISREG(Lstat(Folder() / kind.name).st_mode));
            EXPECT_FALSE(Folder().Exists(platform::SafeFileWriter::TemporaryPath(kind.name)));
            EXPECT_EQ(Lstat(outside).st_size, 9);
        }
    }
}

// The FIFO as start-up meets it: before the window opens, globalsave.dat is read and tested.
using SaveFileStartUpTest = AppFixture;

TEST_F(SaveFileStartUpTest, FifoNamedGlobalSaveDoesNotBlockStartUp)
{
    ASSERT_TRUE(Folder().Write("save/.keep", ""));
    const std::string fifo = Folder() / "save/globalsave.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(FinishesWithoutBlocking(fifo, false, [] { ConfigureApplication(); })) << "start-up blocked";
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 65);
    // The FIFO was moved aside, so this is a first run.
    EXPECT_TRUE(g_IsFirstRun);
}

} // namespace
