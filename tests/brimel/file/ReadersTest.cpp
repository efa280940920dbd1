// The three readers side by side on the same ten bytes: a loose file, an archive window
// (with other bytes on both sides of it) and a memory block.
#include "brimel/file/CReadFile.hpp"
#include "brimel/file/CVeskArchiveFileList.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/file/MemoryReadFile.hpp"
#include "brimel/file/OpenEngineFile.hpp"
#include "brimel/file/DirectFile.hpp"
#include "brimel/file/SyncDirectReadFile.hpp"
#include "brimel/file/SyncLimitDirectReadFile.hpp"
#include "brimel/file/SyncReadFile.hpp"
#include "common/PackWriter.hpp"
#include "support/HeadlessFixture.hpp"

#include <functional>

namespace {

using namespace Brimel::File;

constexpr char kTen[] = "0123456789";

class ReadersTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        System().SetCurrentFolder(Folder().Path());
        ASSERT_TRUE(Folder().Write("loose.bin", kTen));
        toolkit::PackWriter pack;
        ASSERT_TRUE(pack.Add("before.bin", "BBBBBBBBBBBB"));
        ASSERT_TRUE(pack.Add("ten.bin", kTen));
        ASSERT_TRUE(pack.Add("after.bin", "AAAAAAAAAAAA"));
        ASSERT_TRUE(pack.Write(Folder() / "pack.bin"));
        m_Archive = std::make_unique<CVeskArchiveFileList>(Folder() / "pack.bin", Folder() / "pack/");
        ASSERT_TRUE(m_Archive->IsValid());
    }


    std::unique_ptr<IReadFile> Make(int kind)
    {
        switch (kind) {
        case 0:
            return std::make_unique<SyncDirectReadFile>(Direct::Open(Folder() / "loose.bin", 0, 1, 0),
                                                        Folder() / "loose.bin");
        case 1:
            return m_Archive->OpenEntry("ten.bin", 0, 1, 0);
        default:
            return std::make_unique<MemoryReadFile>(kTen, 10);
        }
    }

    std::unique_ptr<CVeskArchiveFileList> m_Archive;
};

const char* const kKinds[] = {"loose file", "archive window", "memory"};

// One row: a seek, then a read of 4 bytes; what each reader reports. -2 marks "not checked".
struct Row
{
    const char* what;
    std::int64_t offset;
    int origin;
    bool seekOk[3];
    std::int64_t tellAfterSeek[3];
    const char* readBack[3];
    bool eofAfterRead[3];
};

// The loose file follows the operating system (a seek before the start fails and leaves the
// position, a seek past the end succeeds there); archive windows and memory clamp.
const Row kRows[] = {
    {"start", 0, 0, {true, true, true}, {0, 0, 0}, {"0123", "0123", "0123"}, {false, false, false}},
    {"from end", -3, 2, {true, true, true}, {7, 7, 7}, {"789", "789", "789"}, {true, true, true}},
    {"from current", 2, 1, {true, true, true}, {7, 7, 7}, {"789", "789", "789"}, {true, true, true}},
    {"before start", -5, 0, {false, true, true}, {5, 0, 0}, {"5678", "0123", "0123"}, {false, false, false}},
    {"past end", 20, 0, {true, true, true}, {20, 10, 10}, {"", "", ""}, {true, true, true}},
    {"bad origin", 1, 3, {false, false, false}, {5, 5, 5}, {"5678", "5678", "5678"}, {false, false, false}},
};

TEST_F(ReadersTest, SeekReadAndEndOfFileAcrossTheThreeReaders)
{
    for (int kind = 0; kind < 3; ++kind) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(kKinds[kind]) + ": " + row.what);
            std::unique_ptr<IReadFile> file = Make(kind);
            ASSERT_TRUE(file && file->IsOpen() && file->IsValid());
            EXPECT_EQ(file->GetSize(), 10);
            EXPECT_EQ(file->IsOnMemory(), kind == 2);
            // Start every row from the middle with the end-of-file flag set, so the seek has to
            // clear it (failed or not).
            char scratch[16];
            ASSERT_TRUE(file->Seek(5, 0));
            ASSERT_EQ(file->Read(scratch, 0), 0u);
            EXPECT_EQ(file->Seek(row.offset, row.origin), row.seekOk[kind]);
            EXPECT_FALSE(file->IsEOF());
            EXPECT_EQ(file->Tell(), row.tellAfterSeek[kind]);
            char buffer[8] {};
            const std::size_t got = file->Read(buffer, 4);
            EXPECT_EQ(std::string(buffer, got), row.readBack[kind]);
            EXPECT_EQ(file->IsEOF(), row.eofAfterRead[kind]);
        }
    }
}

TEST_F(ReadersTest, ShortReadAtTheEndThenNothing)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kKinds[kind]);
        std::unique_ptr<IReadFile> file = Make(kind);
        char buffer[32] {};
        EXPECT_EQ(file->Read(buffer, 6), 6u);
        EXPECT_FALSE(file->IsEOF());
        EXPECT_EQ(file->Read(buffer, 6), 4u) << "the window never yields the next entry's bytes";
        EXPECT_EQ(std::string(buffer, 4), "6789");
        EXPECT_TRUE(file->IsEOF());
        EXPECT_EQ(file->Read(buffer, 6), 0u);
        EXPECT_EQ(file->Tell(), 10);
    }
}

TEST_F(ReadersTest, ReadersThatAreNotOpenAnswerZeroFalseOrMinusOne)
{
    // Unknown path, empty path, a null handle, a null block, an unlisted entry.
    InitFileSystem();
    SyncReadFile unknown("no/such/file.bin");
    SyncReadFile empty("");
    SyncDirectReadFile direct(nullptr, "x");
    MemoryReadFile memory(nullptr, 10);
    EXPECT_EQ(m_Archive->OpenEntry("missing.bin", 0, 1, 0), nullptr);
    EXPECT_EQ(OpenEngineFile("no/such/file.bin"), nullptr);

    char buffer[4];
    for (IReadFile* file : std::initializer_list<IReadFile*> {&unknown, &empty, &direct, &memory}) {
        EXPECT_FALSE(file->IsOpen());
        EXPECT_FALSE(file->IsValid());
        EXPECT_EQ(file->Read(buffer, 4), 0u);
        EXPECT_FALSE(file->Seek(0, 0));
    }
    EXPECT_EQ(unknown.GetSize(), -1);
    EXPECT_EQ(unknown.Tell(), -1);
    EXPECT_EQ(empty.GetSize(), -1);
    EXPECT_EQ(unknown.GetPath(), "no/such/file.bin");
    std::vector<std::uint8_t> all {1, 2, 3};
    EXPECT_FALSE(unknown.ReadAll(all));
    EXPECT_TRUE(all.empty());
}

TEST_F(ReadersTest, SyncReadFileSizeDoesNotMoveThePosition)
{
    InitFileSystem();
    SyncReadFile file("loose.bin");
    ASSERT_TRUE(file.IsOpen());
    char buffer[3] {};
    ASSERT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "345");
    EXPECT_FALSE(file.IsOnMemory());
}

TEST_F(ReadersTest, SyncReadFileReadsWholeFromTheStartWithinItsLimit)
{
    // Limits below, at and above the file's ten bytes, as bytes and as a text with room for its
    // terminator, each after a read has moved the position.
    InitFileSystem();
    for (const std::size_t limit : {9u, 10u, 11u}) {
        const bool fits = limit >= 10;
        SyncReadFile bytesFile("loose.bin");
        SyncReadFile textFile("loose.bin");
        char skipped[3];
        ASSERT_EQ(bytesFile.Read(skipped, 3), 3u);
        ASSERT_EQ(textFile.Read(skipped, 3), 3u);
        std::vector<std::uint8_t> bytes {1};
        std::vector<char> text {'x'};
        EXPECT_EQ(bytesFile.ReadAll(bytes, limit), fits) << limit;
        EXPECT_EQ(textFile.ReadAll(text, limit, 1), fits) << limit;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), fits ? kTen : "") << limit;
        EXPECT_EQ(std::string(text.begin(), text.end()), fits ? kTen : "") << limit;
        if (fits) {
            EXPECT_GE(text.capacity(), 11u) << "no room for the terminator";
        }
    }
}

TEST_F(ReadersTest, ArchiveEntryWindowBeyondTheFileReadsShort)
{
    // An archive whose entry points past the end of the file is refused when its table is read;
    // a window reader over such a range still stops at the file's end instead of failing
    // loudly, and nothing outside the file is touched.
    toolkit::PackWriter pack;
    ASSERT_TRUE(pack.Add("a.bin", "abc"));
    std::vector<std::uint8_t> bytes = pack.Build();
    bytes[8 + 76] = 0xFF; // size low byte: 255 instead of 3
    ASSERT_TRUE(Folder().Write("bad.bin", std::string(bytes.begin(), bytes.end())));
    CVeskArchiveFileList list(Folder() / "bad.bin", "");
    EXPECT_FALSE(list.IsValid());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.OpenEntry("A.BIN", 0, 1, 0), nullptr);

    Direct::Handle handle = Direct::Open(Folder() / "bad.bin", 0, 1, 0);
    ASSERT_NE(handle, nullptr);
    const std::uint64_t start = 8 + 80;
    ASSERT_EQ(Direct::Seek(handle, static_cast<std::int64_t>(start), SeekFromStart), 0);
    SyncLimitDirectReadFile entry(handle, Folder() / "bad.bin", start, start + 255);
    EXPECT_EQ(entry.GetSize(), 255);
    char buffer[300];
    EXPECT_EQ(entry.Read(buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_TRUE(entry.IsEOF());

    // Index queries outside a list are harmless.
    ASSERT_TRUE(pack.Write(Folder() / "good.bin"));
    CVeskArchiveFileList good(Folder() / "good.bin", "");
    ASSERT_TRUE(good.IsValid());
    EXPECT_EQ(good.GetSize(5), 0u);
    EXPECT_EQ(good.GetOffset(-1), 0u);
    EXPECT_EQ(good.GetEntryArchivePath(1), "");
    EXPECT_EQ(good.GetEntryArchivePath(0), Folder() / "good.bin");
}

TEST_F(ReadersTest, ArchiveNamesAreComparedWithinTheirSeventyTwoBytes)
{
    toolkit::PackWriter pack;
    const std::string full(71, 'N');
    ASSERT_TRUE(pack.Add(full, "71"));
    std::vector<std::uint8_t> bytes = pack.Build();
    bytes[8 + 71] = 'N'; // no terminator inside the name field any more
    ASSERT_TRUE(Folder().Write("names.bin", std::string(bytes.begin(), bytes.end())));
    CVeskArchiveFileList list(Folder() / "names.bin", "");
    ASSERT_TRUE(list.IsValid());
    EXPECT_EQ(list.FindIndex(std::string(72, 'n'), false), 0);
    EXPECT_EQ(list.FindIndex(full, false), -1);
    EXPECT_EQ(list.FindIndex(std::string(73, 'n'), false), -1);
    EXPECT_EQ(list.FindIndex(std::string(72, 'n'), true), -1) << "fail set";
    EXPECT_EQ(list.FindIndex("", false), -1);
}

TEST_F(ReadersTest, CReadFileReadsThroughTheStreamTable)
{
    SetArchiveMountSlot(15, "pack", "pack.bin");
    InitFileSystem();
    Brimel::CReadFile file("ten.bin");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 10);
    char buffer[16] {};
    EXPECT_EQ(file.Read(buffer, 16), 10u);
    EXPECT_TRUE(file.Seek(-4, 2));
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_FALSE(file.Seek(0, 9));

    Brimel::CReadFile missing("missing.bin");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetSize(), -1);
    EXPECT_EQ(missing.Read(buffer, 4), 0u);
    EXPECT_EQ(missing.Tell(), -1);
    Brimel::CReadFile empty("");
    EXPECT_FALSE(empty.IsValid());
}

} // namespace
