// Definition files as the generator writes them: round trip, refusal of wrong versions and
// counts, malformed records that stop the load without throwing.
#include "SpriteFixture.hpp"

#include "common/SpriteDefWriter.hpp"

#include <msgpack.hpp>

#include <filesystem>

namespace {

using spritetest::Cell;

std::vector<SpriteSheetDef> Records(int count)
{
    std::vector<SpriteSheetDef> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SpriteSheetDef& d = records[static_cast<std::size_t>(i)];
        d.name = "def" + std::to_string(i);
        d.cells = {Cell(i, 2, 30, 31, 1, 2, 32, 33, 0), Cell(65535, 65535, 1, 1, 0, 0, 1, 1, 255)};
        d.cells[1].extra = 0xBEEF;
        d.imageFiles = {"img/dot/a" + std::to_string(i) + ".png", "img/\xE3\x81\x82.png"};
        d.note = u"memo";
    }
    return records;
}

class SpriteSheetDefinitionsTest : public spritetest::SpriteFixture
{
};

TEST_F(SpriteSheetDefinitionsTest, GeneratorFilesRoundTripThroughTheLoaders)
{
    for (const SpriteDefFileInfo& info : kSpriteDefFiles)
        ASSERT_TRUE(toolkit::WriteSpriteDefFile(Folder() / ("game/data/" + std::string(info.path)), Records(info.count)));
    EXPECT_TRUE(LoadBg01SpriteDefs());
    EXPECT_TRUE(LoadDotSpriteDefs());
    EXPECT_TRUE(LoadSystemSpriteDefs());
    EXPECT_TRUE(LoadTitleSpriteDefs());
    const SpriteSheetDef* d = FindSpriteSheetDef(SpriteDefFile::Dot, 64);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "def64");
    ASSERT_EQ(d->cells.size(), 2u);
    EXPECT_EQ(d->cells[0].sourceX, 64);
    EXPECT_EQ(d->cells[0].trimY, 2);
    EXPECT_EQ(d->cells[0].fullHeight, 33);
    EXPECT_EQ(d->cells[1].sourceX, 65535);
    EXPECT_EQ(d->cells[1].imageIndex, 255);
    EXPECT_EQ(d->cells[1].extra, 0xBEEF);
    EXPECT_EQ(d->imageFiles, (std::vector<std::string> {"img/dot/a64.png", "img/\xE3\x81\x82.png"}));
    EXPECT_EQ(d->note, u"memo");
    EXPECT_EQ(FindSpriteSheetDef(SpriteDefFile::Dot, 65), nullptr);
    EXPECT_EQ(FindSpriteSheetDef(SpriteDefFile::Title, -1), nullptr);
}

TEST_F(SpriteSheetDefinitionsTest, WrongVersionOrCountIsRejectedAsAWhole)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"count one short", toolkit::BuildSpriteDefFile(Records(1), 1, 1)},
        {"count one more", toolkit::BuildSpriteDefFile(Records(3), 1, 3)},
        {"version 2", toolkit::BuildSpriteDefFile(Records(2), 2)},
        {"version 0", toolkit::BuildSpriteDefFile(Records(2), 0)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        g_TitleSpriteDefs = {};
        WriteData("img/title.bin", c.bytes);
        EXPECT_FALSE(LoadTitleSpriteDefs()) << c.what;
        EXPECT_TRUE(g_TitleSpriteDefs[0].cells.empty()) << c.what;
        EXPECT_TRUE(g_TitleSpriteDefs[0].name.empty()) << c.what;
    }
    EXPECT_FALSE(LoadBg01SpriteDefs()) << "missing file";
}

TEST_F(SpriteSheetDefinitionsTest, MalformedRecordsStopTheLoadWithoutThrowing)
{
    const std::vector<SpriteSheetDef> good = Records(2);
    auto file = [&](const std::string& second) {
        msgpack::sbuffer head;
        msgpack::pack(head, 1);
        msgpack::pack(head, 2);
        return std::string(head.data(), head.size()) + toolkit::BuildSpriteDefRecord(good[0]) + second;
    };
    auto packed = [](auto&& value) {
        msgpack::sbuffer b;
        msgpack::pack(b, value);
        return std::string(b.data(), b.size());
    };
    using Cells = std::vector<std::vector<int>>;
    const struct
    {
        const char* what;
        std::string second;
    } cases[] = {
        {"cell value beyond 16 bits", packed(std::make_tuple(std::string("x"), Cells {{70000}}))},
        {"image index beyond 8 bits", packed(std::make_tuple(std::string("x"), Cells {{0, 0, 0, 0, 0, 0, 0, 0, 256}}))},
        {"negative cell value", packed(std::make_tuple(std::string("x"), Cells {{-1}}))},
        {"eleven cell values", packed(std::make_tuple(std::string("x"), Cells {std::vector<int>(11, 1)}))},
        {"record is a number", packed(5)},
        {"name is a number", packed(std::make_tuple(7))},
        {"path unit beyond 16 bits", packed(std::make_tuple(std::string("x"), Cells {}, Cells {{0x10000}}))},
        {"truncated record", toolkit::BuildSpriteDefRecord(good[1]).substr(0, 9)},
        {"array claiming 2^32-1 elements", std::string("\xDD\xFF\xFF\xFF\xFF", 5)},
        {"missing record", ""},
    };
    for (const auto& c : cases) {
        g_TitleSpriteDefs = {};
        g_TitleSpriteDefs[1].name = "kept";
        WriteData("img/title.bin", file(c.second));
        bool result = true;
        EXPECT_NO_THROW(result = LoadTitleSpriteDefs()) << c.what;
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(g_TitleSpriteDefs[0].name, "def0") << c.what << ": the record before stays";
        EXPECT_EQ(g_TitleSpriteDefs[1].name, "kept") << c.what << ": the bad record leaves its definition";
    }
    // Short records leave their missing fields empty.
    g_TitleSpriteDefs = {};
    WriteData("img/title.bin", file(packed(std::make_tuple(std::string("short"), Cells {{1, 2}}))));
    EXPECT_TRUE(LoadTitleSpriteDefs());
    EXPECT_EQ(g_TitleSpriteDefs[1].name, "short");
    ASSERT_EQ(g_TitleSpriteDefs[1].cells.size(), 1u);
    EXPECT_EQ(g_TitleSpriteDefs[1].cells[0].sourceY, 2);
    EXPECT_EQ(g_TitleSpriteDefs[1].cells[0].fullWidth, 0);
    EXPECT_TRUE(g_TitleSpriteDefs[1].imageFiles.empty());
}

TEST_F(SpriteSheetDefinitionsTest, UnusableFileIsLoggedWithItsNameAndReason)
{
    const struct
    {
        const char* what;
        std::string bytes; // "-" for no file at all
        const char* reason;
    } cases[] = {
        {"missing", "-", "img/title.bin: not found"},
        {"empty", "", "img/title.bin: empty file"},
        {"garbage", "not a definition file", "img/title.bin: version 110 where 1 was expected"},
        {"version is text", std::string("\xA3" "one", 4), "img/title.bin: does not start with a version number"},
        {"another version", toolkit::BuildSpriteDefFile(Records(2), 3), "img/title.bin: version 3 where 1 was expected"},
        {"another count", toolkit::BuildSpriteDefFile(Records(3), 1, 3), "img/title.bin: 3 records where 2 were expected"},
        {"claims 60 MB", std::string("\x01\x02\xDB\x03\x93\x87\x00", 7), "img/title.bin: record 0 not read"},
        {"version claims 60 MB", std::string("\xC6\x03\x93\x87\x00", 5), "img/title.bin: does not start with a version number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_TitleSpriteDefs = {};
        std::filesystem::remove(Folder() / "game/data/img/title.bin");
        if (std::string(c.bytes) != "-")
            WriteData("img/title.bin", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadTitleSpriteDefs());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
    // A good file says nothing.
    WriteData("img/title.bin", toolkit::BuildSpriteDefFile(Records(2)));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadTitleSpriteDefs());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
