// The look-up over a generated tree: an archive mount (data2.bin with its folder data2/) before
// a folder mount (data/), the plain path last, compression lists, corrupt archives, streams,
// and what stands in a file's place without being one.
#include "brimel/EngineState.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/file/EngineStreams.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "brimel/file/OpenEngineFile.hpp"
#include "brimel/file/SyncReadFile.hpp"
#include "common/CompressionListWriter.hpp"
#include "common/PackWriter.hpp"
#include "platform/Log.hpp"
#include "platform/Streams.hpp"
#include "support/HeadlessFixture.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace Brimel::File;

// The buffer is sized from GetSize (treated as 0 when negative), then shrunk to the byte count
// Read actually returns.
std::string ReadAllText(IReadFile& file)
{
    std::string out(static_cast<std::size_t>(file.GetSize() > 0 ? file.GetSize() : 0), '\0');
    out.resize(file.Read(out.data(), out.size()));
    return out;
}

std::string OpenText(const std::string& path)
{
    std::unique_ptr<IReadFile> file = OpenEngineFile(path);
    return file ? ReadAllText(*file) : std::string("<none>");
}

class FileSystemTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        // The current folder becomes <tmp>/game; InitFileSystem later takes it as the base folder,
        // as GetBaseFolder shows.
        HeadlessFixture::SetUp();
        m_Game = Folder() / "game";
        System().SetCurrentFolder(m_Game);
    }

    // On a write failure the ASSERT returns from this helper only; the test still fails, with the
    // relative path in the message.
    void WriteGame(const std::string& relative, const std::string& bytes) const
    {
        ASSERT_TRUE(Folder().Write("game/" + relative, bytes)) << relative;
    }

    void WriteArchive(const std::string& relative, const toolkit::PackWriter& pack) const
    {
        ASSERT_TRUE(pack.Write(m_Game + "/" + relative)) << relative;
    }

    // data2.bin (with a compression list) + folder data2/, then folder data/, then plain files.
    void WriteTwoMountTree() const
    {
        // The list inside data2.bin names snd/refused.ogg, while data/ holds a real file of that
        // name. Getting nothing back therefore proves the list, not a missing file, refused it.
        toolkit::CompressionListWriter refused;
        ASSERT_TRUE(refused.Add("snd/refused.ogg", 1, 2));
        toolkit::PackWriter pack;
        ASSERT_TRUE(pack.Add("img/dot.bin", "archive dot"));
        ASSERT_TRUE(pack.Add("stage/1_1.dsm", "archive stage"));
        ASSERT_TRUE(pack.Add("compression.dat", refused.Build()));
        WriteArchive("data2.bin", pack);
        WriteGame("data2/img/dot.bin", "data2 folder dot");
        WriteGame("data2/txt/folder_only.txt", "data2 folder");
        WriteGame("data/img/dot.bin", "data folder dot");
        WriteGame("data/txt/folder_only.txt", "data folder");
        WriteGame("data/txt/last.txt", "data last");
        WriteGame("data/snd/refused.ogg", "should stay unread");
        WriteGame("plain.txt", "plain");
        // Slot 14 comes before slot 15 in the search. data.bin is never written, so slot 15 mounts
        // only the data/ folder.
        SetArchiveMountSlot(14, "data2", "data2.bin");
        SetArchiveMountSlot(15, "data", "data.bin");
    }

    std::string m_Game;
};

TEST_F(FileSystemTest, SearchesArchiveThenItsFolderThenLaterMountsThenPlainPath)
{
    WriteTwoMountTree();
    InitFileSystem();
    ASSERT_EQ(GetMountedArchives().size(), 2u);
    EXPECT_NE(GetMountedArchives()[0].archive, nullptr);
    EXPECT_EQ(GetMountedArchives()[1].archive, nullptr) << "data.bin is missing: a folder mount";
    EXPECT_EQ(GetBaseFolder(), m_Game);

    struct Case
    {
        const char* path;
        const char* expected;
    };
    // Each path tests one rung of the order: dot.bin exists in all three of the archive and both
    // folders and comes from the archive; folder_only.txt exists in both folders and comes from
    // data2/; last.txt exists only in data/; plain.txt only at the plain path.
    const Case cases[] = {
        {"img/dot.bin", "archive dot"},
        {"IMG/Dot.BIN", "archive dot"},     // archive names ignore letter case
        {"img\\dot.bin", "archive dot"},    // and accept either separator
        {"stage/1_1.dsm", "archive stage"},
        {"txt/folder_only.txt", "data2 folder"},
        {"txt\\folder_only.txt", "data2 folder"},
        {"txt/last.txt", "data last"},
        {"plain.txt", "plain"},
        {"nowhere.txt", "<none>"},
        {"", "<none>"},
        {"img", "<none>"},                  // a folder is not a file
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenText(c.path), c.expected) << c.path;
}

TEST_F(FileSystemTest, CompressionListOfFirstMountRefusesNameThatALaterMountHolds)
{
    WriteTwoMountTree();
    InitFileSystem();
    // The list is loaded and holds the name, and the open fails even though data/snd/refused.ogg
    // exists.
    ASSERT_EQ(GetMountedArchives()[0].compression.count("snd/refused.ogg"), 1u);
    EXPECT_EQ(OpenEngineFile("snd/refused.ogg"), nullptr);
    EXPECT_EQ(OpenEngineFile("snd\\refused.ogg"), nullptr) << "separators are unified before the test";
    // The list itself is case-sensitive: another spelling is not refused and is looked up as
    // usual (the folder of data/ is case-sensitive too, so it is simply not found).
    EXPECT_EQ(OpenEngineFile("SND/refused.ogg"), nullptr);
    // Written after InitFileSystem and still found, so a folder mount looks at the disk when the
    // file is opened.
    WriteGame("data/SND/refused.ogg", "other spelling");
    EXPECT_EQ(OpenText("SND/refused.ogg"), "other spelling");
}

TEST_F(FileSystemTest, FolderMountReadsItsOwnCompressionList)
{
    // Here the list lies loose in the folder mount as data/compression.dat, not inside an archive.
    toolkit::CompressionListWriter refused;
    ASSERT_TRUE(refused.Add("img/packed.png"));
    WriteGame("data/img/packed.png", "png");
    WriteGame("data/img/plain.png", "plain png");
    ASSERT_TRUE(refused.Write(m_Game + "/data/compression.dat"));
    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();
    EXPECT_EQ(OpenEngineFile("img/packed.png"), nullptr);
    EXPECT_EQ(OpenText("img/plain.png"), "plain png");
}

TEST_F(FileSystemTest, CorruptOrEmptyArchiveFallsBackOrMountsEmpty)
{
    // Header claims more entries than the file holds: invalid, so the folder serves instead.
    std::string forged = "PACK";
    forged += std::string("\xFF\xFF\xFF\x0F", 4);
    forged += std::string(80, 'A');
    WriteGame("data.bin", forged);
    WriteGame("data/img/dot.bin", "folder dot");
    // A table cut short by one byte.
    toolkit::PackWriter one;
    ASSERT_TRUE(one.Add("img/dot.bin", ""));
    std::vector<std::uint8_t> cut = one.Build();
    // 8 + 79: the header plus the one table entry minus its last byte.
    cut.resize(8 + 79);
    WriteGame("data2.bin", std::string(cut.begin(), cut.end()));
    WriteGame("data2/txt/a.txt", "data2 folder");
    // Count 0: a valid archive without entries (its folder is still searched).
    WriteGame("data_win.bin", std::string("PACK\0\0\0\0", 8));
    WriteGame("data_win/txt/b.txt", "data_win folder");
    // Wrong magic, no folder: nothing is mounted.
    WriteGame("data_en.bin", "JUNKJUNKJUNK");

    // Slot 12 has an empty folder name and an unreadable archive, so it mounts nothing; that
    // leaves three mounts, in slot order 13, 14, 15.
    SetArchiveMountSlot(12, "", "data_en.bin");
    SetArchiveMountSlot(13, "data_win", "data_win.bin");
    SetArchiveMountSlot(14, "data2", "data2.bin");
    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();

    const auto& mounts = GetMountedArchives();
    ASSERT_EQ(mounts.size(), 3u);
    // data_win.bin is the only valid archive; its count of 0 still lets its folder serve
    // txt/b.txt.
    ASSERT_NE(mounts[0].archive, nullptr);
    EXPECT_TRUE(mounts[0].archive->IsValid());
    EXPECT_EQ(mounts[0].archive->GetCount(), 0);
    EXPECT_EQ(mounts[1].archive, nullptr);
    EXPECT_EQ(mounts[2].archive, nullptr);
    EXPECT_EQ(OpenText("img/dot.bin"), "folder dot");
    EXPECT_EQ(OpenText("txt/a.txt"), "data2 folder");
    EXPECT_EQ(OpenText("txt/b.txt"), "data_win folder");
}

TEST_F(FileSystemTest, EntryThatDoesNotFitItsArchiveIsRefusedWhenTheTableIsRead)
{
    // An entry claiming far more than the file holds would be allocated at its claimed size by
    // the first reader that trusts it: the whole archive is refused at mount time instead.
    auto archive = [](std::uint32_t secondOffset, std::uint32_t secondSize) {
        toolkit::PackWriter pack;
        EXPECT_TRUE(pack.Add("txt/first.txt", "archive first"));
        EXPECT_TRUE(pack.Add("img/dot.bin", std::string(2048, 'd')));
        std::vector<std::uint8_t> bytes = pack.Build();
        for (int i = 0; i < 4; ++i) {
            bytes[8 + 80 + 72 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(secondOffset >> (8 * i));
            bytes[8 + 80 + 76 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(secondSize >> (8 * i));
        }
        return std::string(bytes.begin(), bytes.end());
    };
    // 8-byte header + two 80-byte records + 13 bytes of "archive first" = 181; the entry ends at
    // 181 + 2048 = 2229.
    const std::uint32_t offset = 8 + 2 * 80 + 13; // where the writer put the second entry
    const std::uint32_t end = offset + 2048;
    const struct
    {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"200 MB claimed for 2 KB", archive(offset, 200u << 20), false},
        {"one byte past the end", archive(offset, 2049), false},
        {"offset past the end", archive(end + 1, 0), false},
        {"offset and size wrap 32 bits", archive(0xFFFFFF00u, 0x200), false},
        {"entry up to the last byte", archive(offset, 2048), true},
        {"empty entry at the very end", archive(end, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no mounts and no earlier log state.
        ResetEngineState();
        WriteGame("data.bin", c.bytes);
        WriteGame("data/img/dot.bin", "folder dot");
        SetArchiveMountSlot(15, "data", "data.bin");
        // stderr is captured around mounting: valid archives must log nothing, and refused ones
        // must name the entry.
        testing::internal::CaptureStderr();
        InitFileSystem();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(GetMountedArchives().size(), 1u);
        if (c.valid) {
            ASSERT_NE(GetMountedArchives()[0].archive, nullptr);
            EXPECT_EQ(OpenText("txt/first.txt"), "archive first");
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(GetMountedArchives()[0].archive, nullptr);
            EXPECT_EQ(OpenText("img/dot.bin"), "folder dot");
            EXPECT_EQ(OpenText("txt/first.txt"), "<none>");
            // Entry 1 is the second record, counted from zero, shown by its stored name,
            // upper-cased and with a backslash.
            EXPECT_NE(log.find("data.bin: entry 1 (IMG\\DOT.BIN) does not fit the archive"), std::string::npos) << log;
            EXPECT_NE(log.find("its folder is used instead"), std::string::npos) << log;
        }
    }
}

TEST_F(FileSystemTest, UnreadableArchiveSaysWhyAndWhetherItsFolderStandsInForIt)
{
    // What a start that cannot do without some of its files is told, and what the log says.
    const std::vector<std::string> needed {"img/system.bin", "img/dot.bin"};
    // Makes a case maker that ignores the path it is given and writes these bytes as data.bin.
    const auto write = [this](const std::string& bytes) {
        return [this, bytes](const std::string&) { WriteGame("data.bin", bytes); };
    };
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::string refusal;
    };
    // In the table case, three entries need 8 + 3 × 80 = 248 bytes, but the file has only 8 + 100
    // = 108. The symlink case is judged by its target, a character device.
    const std::vector<Case> cases {
        {"cut short", write("PACK\x01"), "not a readable PACK archive (it is 5 bytes, shorter than its 8-byte header)"},
        {"empty", write(""), "not a readable PACK archive (it is empty)"},
        {"another format", write(std::string("PK\x03\x04", 4) + std::string(60, 'z')),
         "not a readable PACK archive (it does not begin with \"PACK\")"},
        {"a table longer than the file", write(std::string("PACK\x03\0\0\0", 8) + std::string(100, '\0')),
         "not a readable PACK archive (its table of 3 entries does not fit its 108 bytes)"},
        {"a folder", [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); },
         "not a regular file (a folder)"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file (a FIFO)"},
        {"a link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         "not a regular file (a character device)"},
    };
    std::filesystem::create_directories(m_Game);
    const std::string archive = m_Game + "/data.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game folder is emptied before each case, so a folder, FIFO or link left by the
        // previous case cannot stand at data.bin.
        for (const auto& entry : std::filesystem::directory_iterator(m_Game))
            std::filesystem::remove_all(entry.path());
        ResetEngineState();
        c.make(archive);
        SetArchiveMountSlot(14, "data2", "data2.bin");
        SetArchiveMountSlot(15, "data", "data.bin");
        testing::internal::CaptureStderr();
        InitFileSystem();
        // data2 has neither an archive nor a folder here, so the answer names only data.bin's
        // refusal and the missing data/ beside it.
        EXPECT_EQ(WhyNoneOpens(needed),
                  archive + ": " + c.refusal + ", and there is no folder " + m_Game + "/data beside it");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("archive " + archive + ": " + c.refusal + "; there is no folder " + m_Game
                           + "/data to use instead\n"),
                  std::string::npos)
            << log;

        // Where the folder holds one of them, it stands in for the archive as ever.
        WriteGame("data/img/dot.bin", "folder dot");
        // Mounting again after data/img/dot.bin appears: one needed file is enough for
        // WhyNoneOpens to return "", and the log then says the folder is used instead.
        testing::internal::CaptureStderr();
        InitFileSystem();
        EXPECT_EQ(WhyNoneOpens(needed), "");
        log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("archive " + archive + ": " + c.refusal + "; its folder is used instead\n"),
                  std::string::npos)
            << log;
    }
}

TEST_F(FileSystemTest, WhyNoneOpensNamesWhatStandsThereOrWhatWasLookedFor)
{
    const std::vector<std::string> needed {"img/system.bin"};
    toolkit::PackWriter other;
    ASSERT_TRUE(other.Add("img/other.bin", "other"));
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::string why;
    };
    // Each case gives a different answer: an empty game folder lists every name searched for; a
    // present archive or folder without the files says so, mount by mount; a regular file named
    // data says what stands there.
    const std::vector<Case> cases {
        {"nothing at all", [] {}, m_Game + " holds none of data2.bin, data2/, data.bin, data/"},
        {"archives and folders without them",
         [&] {
             WriteArchive("data.bin", other);
             WriteGame("data2/img/other.bin", "other");
         },
         "the folder " + m_Game + "/data2 holds none of them; " + m_Game + "/data.bin holds none of them"},
        {"a file in a folder's place", [&] { WriteGame("data", "not a folder"); },
         m_Game + "/data is not a folder but a regular file"},
    };
    std::filesystem::create_directories(m_Game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(m_Game))
            std::filesystem::remove_all(entry.path());
        ResetEngineState();
        c.make();
        SetArchiveMountSlot(14, "data2", "data2.bin");
        SetArchiveMountSlot(15, "data", "data.bin");
        InitFileSystem();
        EXPECT_EQ(WhyNoneOpens(needed), c.why);
    }
}

// data/a is packed into the archive so that a wrong prefix match, turning "<tmp>/gamedata/a" into
// "data/a", would return "wrongly matched".
TEST_F(FileSystemTest, AbsolutePathsUseTheirRelativePartOnlyInsideTheBaseFolder)
{
    toolkit::PackWriter pack;
    ASSERT_TRUE(pack.Add("img/dot.bin", "archive dot"));
    ASSERT_TRUE(pack.Add("data/a", "wrongly matched"));
    WriteArchive("data.bin", pack);
    ASSERT_TRUE(Folder().Write("gamedata/a", "sibling folder"));
    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();

    // An absolute path inside the base folder, with either separator, is looked up by its relative
    // part and so reaches the archive.
    EXPECT_EQ(OpenText(m_Game + "/img/dot.bin"), "archive dot");
    EXPECT_EQ(OpenText(m_Game + "\\img\\dot.bin"), "archive dot");
    // "<tmp>/game" is a prefix of "<tmp>/gamedata/a" but not its folder.
    EXPECT_EQ(OpenText(Folder() / "gamedata/a"), "sibling folder");
    EXPECT_EQ(OpenText(Folder() / "gamedata/missing"), "<none>");

    // A base equal to the path gives an empty relative part. A bare text prefix ("game" in
    // "gamedata") and an empty base both fail.
    std::string relative;
    EXPECT_TRUE(GetPathRelativeToBase("/x/game", "/x/game/a/b", relative));
    EXPECT_EQ(relative, "a/b");
    EXPECT_TRUE(GetPathRelativeToBase("/x/game", "/x/game", relative));
    EXPECT_EQ(relative, "");
    EXPECT_FALSE(GetPathRelativeToBase("/x/game", "/x/gamedata/a", relative));
    EXPECT_FALSE(GetPathRelativeToBase("", "/x/game", relative));
}

TEST_F(FileSystemTest, MemoryFilesAreServedBeforeTheMounts)
{
    WriteTwoMountTree();
    InitFileSystem();
    static const char kBlock[] = "from memory";
    // The size excludes the trailing NUL of kBlock.
    RegisterMemoryFile("img/dot.bin", kBlock, sizeof(kBlock) - 1);
    EXPECT_EQ(OpenText("img/dot.bin"), "from memory");
    // Registering again with loading=true replaces the entry and hides it, so the archive serves
    // the name until it is unregistered.
    RegisterMemoryFile("img/dot.bin", kBlock, sizeof(kBlock) - 1, /*loading=*/true);
    EXPECT_EQ(OpenText("img/dot.bin"), "archive dot") << "a block still loading is not served";
    UnregisterMemoryFile("img/dot.bin");
    EXPECT_EQ(OpenText("img/dot.bin"), "archive dot");
}

TEST_F(FileSystemTest, StreamTableReadsWholeElementsAndIsRestoredAtShutdown)
{
    toolkit::PackWriter pack;
    ASSERT_TRUE(pack.Add("before.bin", "xxxxxxxx"));
    ASSERT_TRUE(pack.Add("se/ten.bin", "0123456789"));
    ASSERT_TRUE(pack.Add("after.bin", "yyyyyyyy"));
    WriteArchive("data.bin", pack);
    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();

    // While mounts exist, the platform's stream table is the engine's own.
    const platform::StreamFunctions& s = platform::Streams();
    ASSERT_EQ(&s, &GetEngineStreamFunctions());
    platform::StreamHandle h = s.open("se/ten.bin", 0, 1, 0);
    ASSERT_NE(h, nullptr);
    char buffer[32] {};
    // Size 4 and count 5 ask for 20 bytes, and only 10 exist: the return counts whole elements
    // (2), as fread does, yet all 10 bytes are copied.
    EXPECT_EQ(s.read(buffer, 4, 5, h), 2u) << "10 bytes hold two whole 4-byte elements";
    EXPECT_EQ(std::string(buffer, 10), "0123456789") << "the partial element is still copied";
    EXPECT_EQ(s.eof(h), -1);
    EXPECT_EQ(s.tell(h), 10);
    EXPECT_EQ(s.seek(h, 2, platform::SeekSet), 0);
    EXPECT_EQ(s.eof(h), 0) << "a seek clears end of file";
    EXPECT_EQ(s.read(buffer, 0, 5, h), 0u);
    // An unknown origin (7) fails with −1.
    EXPECT_EQ(s.seek(h, 0, 7), -1);
    EXPECT_EQ(s.idleCheck(h), 1);
    EXPECT_EQ(s.close(h), 0);

    // Each call on a null handle fails softly instead of crashing: null, −1 or 0.
    EXPECT_EQ(s.open("missing.bin", 0, 1, 0), nullptr);
    EXPECT_EQ(s.tell(nullptr), -1);
    EXPECT_EQ(s.seek(nullptr, 0, 0), -1);
    EXPECT_EQ(s.read(buffer, 1, 1, nullptr), 0u);
    EXPECT_EQ(s.eof(nullptr), -1);
    EXPECT_EQ(s.close(nullptr), 0);

    std::vector<std::uint8_t> whole;
    EXPECT_TRUE(platform::ReadWholeStream("se/ten.bin", whole));
    EXPECT_EQ(std::string(whole.begin(), whole.end()), "0123456789");

    // Releasing the mounts hands the previous stream table back to the platform and clears the
    // mounts and the base folder.
    ReleaseMounts();
    EXPECT_NE(&platform::Streams(), &GetEngineStreamFunctions());
    EXPECT_TRUE(GetMountedArchives().empty());
    EXPECT_EQ(GetBaseFolder(), "");
}

TEST_F(FileSystemTest, LoadingThreadsReadThroughTheStreamsAtTheSameTime)
{
    // The byte pattern (i × 7 + 3) makes misplaced or interleaved reads show up as content
    // mismatches.
    std::string big(64 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + 3);
    toolkit::PackWriter pack;
    ASSERT_TRUE(pack.Add("bgm/big.ogg", big));
    WriteArchive("data.bin", pack);
    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();

    std::atomic<int> good {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::uint8_t> bytes;
                if (platform::ReadWholeStream("bgm/big.ogg", bytes) && std::string(bytes.begin(), bytes.end()) == big)
                    ++good;
            }
        });
    for (std::thread& t : threads)
        t.join();
    // 4 threads × 20 rounds = 80 whole, correct reads.
    EXPECT_EQ(good.load(), 80);
}

TEST_F(FileSystemTest, WhatIsNotAFileOfOursIsRefusedAtOnceLoggedOnceAndTheNextMountServes)
{
    // data2/ is searched before data/: a FIFO there (its open would wait for a writer) and a
    // sparse file past the largest data file stand where data/ and the plain path hold files.
    WriteTwoMountTree();
    ASSERT_EQ(::mkfifo((m_Game + "/data2/txt/last.txt").c_str(), 0644), 0);
    // A sparse file of 0x100000000 = 4294967296 bytes, one byte over the 4294967295 limit in the
    // log line.
    ASSERT_EQ(::truncate((m_Game + "/data2/txt/folder_only.txt").c_str(), 0x100000000LL), 0);
    platform::Log::SetFolder(Folder() / "log");
    std::filesystem::create_directories(Folder() / "log");
    platform::Log::Enable(true);
    InitFileSystem();

    // An open that waits (for a FIFO's writer) or reads 4 GiB fails the test instead of hanging
    // it: a writer comes after a minute (a refused file is refused at once, however busy the
    // machine).
    auto openWithin = [&](const std::string& path) {
        std::future<std::string> text = std::async(std::launch::async, [&] { return OpenText(path); });
        if (text.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << path << ": not read within a minute";
            const int writer = ::open((m_Game + "/data2/txt/last.txt").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        return text.get();
    };
    EXPECT_EQ(openWithin("txt/last.txt"), "data last");
    // Opening the FIFO a second time must still refuse it, but the log must not repeat the
    // refusal.
    EXPECT_EQ(openWithin("txt/last.txt"), "data last");
    EXPECT_EQ(openWithin("txt/folder_only.txt"), "data folder");
    std::vector<std::uint8_t> bytes;
    std::string why;
    // Reading the FIFO directly by its absolute path, with a 1 MiB limit, fails and says why.
    EXPECT_FALSE(platform::ReadWholeStream((m_Game + "/data2/txt/last.txt"), bytes, 1 << 20, &why));
    EXPECT_EQ(why, "not a regular file (a FIFO)");

    // The log is closed before Log.txt is read, and logging is turned off and its folder cleared,
    // so later tests do not write there.
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    const std::string log = Folder().Read("log/Log.txt");
    const std::string fifo = "data file " + m_Game + "/data2/txt/last.txt refused: not a regular file (a FIFO)\n";
    ASSERT_NE(log.find(fifo), std::string::npos) << log;
    // The search restarts just past the first match, so a second copy of the line would be found.
    EXPECT_EQ(log.find(fifo, log.find(fifo) + 1), std::string::npos) << "logged once:\n" << log;
    EXPECT_NE(log.find("data file " + m_Game + "/data2/txt/folder_only.txt refused: larger than 4294967295 bytes "
                       "(4294967296)\n"),
              std::string::npos)
        << log;
}

TEST_F(FileSystemTest, MountSlotsAreNormalisedAndFrozenOnceTheEngineRuns)
{
    // Backslashes become slashes and folders get a trailing slash. Slots 16 and −1 are out of
    // range.
    SetArchiveMountSlot(3, "sub\\dir", "arc\\x.bin");
    SetArchiveMountSlot(4, "done/", "");
    SetArchiveMountSlot(16, "bad", "bad.bin");
    SetArchiveMountSlot(-1, "bad", "bad.bin");
    const auto& slots = GetArchiveMountSlots();
    EXPECT_EQ(slots[3].folder, "sub/dir/");
    EXPECT_EQ(slots[3].archiveFile, "arc/x.bin");
    EXPECT_EQ(slots[3].baseFolderId, 0);
    EXPECT_EQ(slots[4].folder, "done/");
    // A slot never set keeps baseFolderId −1; slot 3 was set and has 0.
    EXPECT_EQ(slots[5].baseFolderId, -1);

    // With the engine marked as running, a slot change must leave the slot as it was.
    g_EngineInitialized = true;
    SetArchiveMountSlot(3, "other", "other.bin");
    g_EngineInitialized = false;
    EXPECT_EQ(slots[3].folder, "sub/dir/");

    InitFileSystem();
    // Set slots get the game folder plus "/" as their base path; unset slot 5 stays empty.
    EXPECT_EQ(slots[3].basePath, m_Game + "/");
    EXPECT_EQ(slots[5].basePath, "");
}

TEST_F(FileSystemTest, PackedStagingFolderReadsTheSameAsTheFolderForm)
{
    // The generator's last step packs data-src/ into data.bin; both forms must serve the same
    // bytes under the names the game asks for.
    const std::vector<std::pair<std::string, std::string>> files {
        {"img/dot.bin", "dot"}, {"img/title.bin", "title"}, {"stage/1_1.dsm", "stage"},
        {"talk/script/lib.lua", "print('x')"}, {"BGM/Title.ogg", std::string(5000, 'o')}, {"empty.txt", ""},
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(Folder().Write("src/" + name, bytes));
    std::string error;
    ASSERT_TRUE(toolkit::PackWriter::PackFolder(Folder() / "src", m_Game + "/data.bin", error)) << error;

    SetArchiveMountSlot(15, "data", "data.bin");
    InitFileSystem();
    ASSERT_NE(GetMountedArchives().at(0).archive, nullptr);
    // All six files, the empty one included, become entries of the packed archive.
    EXPECT_EQ(GetMountedArchives()[0].archive->GetCount(), static_cast<int>(files.size()));
    for (const auto& [name, bytes] : files) {
        SyncReadFile file(name);
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(file.ReadAll(read)) << name;
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << name;
    }

    // The same tree as a folder.
    ReleaseMounts();
    std::filesystem::remove(m_Game + "/data.bin");
    std::filesystem::rename(Folder() / "src", m_Game + "/data");
    InitFileSystem();
    ASSERT_EQ(GetMountedArchives().at(0).archive, nullptr);
    for (const auto& [name, bytes] : files) {
        SyncReadFile file(name);
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(file.ReadAll(read)) << name;
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << name;
    }
}

TEST(PackWriterTest, RefusesNamesThatDoNotFitOrCollide)
{
    toolkit::PackWriter pack;
    // A name of 71 characters fits the table and 72 does not.
    EXPECT_TRUE(pack.Add(std::string(71, 'a'), ""));
    EXPECT_FALSE(pack.Add(std::string(72, 'b'), ""));
    EXPECT_TRUE(pack.Add("img/Dot.bin", "x"));
    EXPECT_FALSE(pack.Add("IMG/dot.BIN", "y")) << "names collide once upper-cased";
    // Stored names are upper-cased and use backslashes, which is why "img/Dot.bin" and
    // "IMG/dot.BIN" collide.
    EXPECT_EQ(toolkit::PackWriter::StoredName("img/dot.bin"), "IMG\\DOT.BIN");
}

} // namespace
