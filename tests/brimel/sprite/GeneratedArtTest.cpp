// The generated data set beside the test binaries, read the way the game reads it: the four
// definition files load, every manifest slot's definition has its cells and pictures, and every
// image-file slot's picture loads at the size its draws need. Skipped when the data set has not
// been generated (the build's demo_data target writes it).
#include "SpriteFixture.hpp"

#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "platform/OsServices.hpp"

#include <filesystem>

namespace {

class GeneratedArtTest : public spritetest::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        const std::string folder = platform::os::ExecutableFolder();
        if (!std::filesystem::exists(folder + "/data.bin"))
            GTEST_SKIP() << "no generated data.bin beside " << folder;
        Brimel::File::ReleaseMounts();
        System().SetCurrentFolder(folder);
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
    }
};

TEST_F(GeneratedArtTest, EverySlotOfTheManifestLoadsFromTheGeneratedData)
{
    ASSERT_TRUE(LoadBg01SpriteDefs());
    ASSERT_TRUE(LoadDotSpriteDefs());
    ASSERT_TRUE(LoadSystemSpriteDefs());
    ASSERT_TRUE(LoadTitleSpriteDefs());
    for (const SpriteSlotRow& row : kSpriteSlotManifest) {
        const SpriteSheetDef* def = SpriteSheetDefForSlot(row.slot);
        ASSERT_NE(def, nullptr) << row.slot;
        EXPECT_EQ(static_cast<int>(def->cells.size()), row.cells) << "slot " << row.slot;
        ASSERT_FALSE(def->imageFiles.empty()) << "slot " << row.slot;
        LoadSpriteSheet(def->imageFiles[0], SpriteSheetTable[1], false);
        int w = 0, h = 0;
        ASSERT_TRUE(GetSpriteCellSize(1, w, h, 0)) << def->imageFiles[0];
        for (std::size_t i = 0; i < def->cells.size(); ++i) {
            const SpriteCell& c = def->cells[i];
            EXPECT_LE(c.sourceX + c.width, w) << "slot " << row.slot;
            EXPECT_LE(c.sourceY + c.height, h) << "slot " << row.slot;
            if (row.cellSizes) {
                EXPECT_EQ(c.fullWidth, row.cellSizes[i].width) << "slot " << row.slot << " cell " << i;
                EXPECT_EQ(c.fullHeight, row.cellSizes[i].height) << "slot " << row.slot << " cell " << i;
            }
        }
    }
    for (const SpriteSharedSlotRow& shared : kSpriteSharedSlots)
        EXPECT_FALSE(SpriteSheetDefForSlot(shared.slot)->cells.empty()) << shared.slot;
    for (const SpriteImageRow& row : kSpriteImageManifest) {
        LoadSpriteSheet(row.path, SpriteSheetTable[1], false);
        int w = 0, h = 0;
        ASSERT_TRUE(GetSpriteCellSize(1, w, h, 0)) << row.path;
        EXPECT_EQ(w, row.width) << row.path;
        EXPECT_EQ(h, row.height) << row.path;
    }
    SpriteSheetTable[1].Unload();
    EXPECT_EQ(Graphics().ImageCount(), 0);
}

} // namespace
