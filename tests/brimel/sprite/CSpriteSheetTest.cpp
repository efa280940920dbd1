// Filling and emptying slots: synchronous and background loads through the image cache,
// definition sheets whose cells appear as their images arrive, sizes, and giving back.
#include "SpriteFixture.hpp"

#include "brimel/sprite/SpriteSlotManifest.hpp"

namespace {

using Brimel::Resource::AsyncLoadResourceList;
using Brimel::Resource::CachedImageCount;
using spritetest::Cell;

// The last argument of each Cell picks its image. Cells 0 and 1 use img/a.png, cell 2 uses
// img/missing.png, which is never written, and cell 3 names an image index past both files.
class CSpriteSheetTest : public spritetest::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        WritePicture("img/a.png", 64, 32, 1);
        WritePicture("img/b.png", 16, 16, 2);
        // Cell 0 keeps 30 x 30 pixels placed at (1, 1) of a 32 x 32 cell, and cell 1 keeps 32 x 32
        // pixels from (32, 0) inside a 40 x 48 cell.
        m_Def.cells = {Cell(0, 0, 30, 30, 1, 1, 32, 32, 0), Cell(32, 0, 32, 32, 0, 0, 40, 48, 0),
                       Cell(0, 0, 16, 16, 0, 0, 16, 16, 1), Cell(0, 0, 8, 8, 0, 0, 8, 8, 2)};
        m_Def.imageFiles = {"img/a.png", "img/missing.png"};
    }
    SpriteSheetDef m_Def;
};

TEST_F(CSpriteSheetTest, SamePathInTwoSlotsSharesOneImageUntilBothAreUnloaded)
{
    // Both slots name the same path, so they share draw handles and a single platform image. Slot
    // 5, loaded with true, reads bilinear filtering afterwards.
    LoadSpriteSheet("img/a.png", SpriteSheetTable[5], true);
    LoadSpriteSheet("img/a.png", SpriteSheetTable[6], false);
    EXPECT_EQ(SpriteSheetTable[5].drawHandles, SpriteSheetTable[6].drawHandles);
    EXPECT_EQ(SpriteSheetTable[5].blendMode, 1);
    EXPECT_TRUE(SpriteSheetTable[5].bilinear);
    EXPECT_EQ(Graphics().ImageCount(), 1);
    SpriteSheetTable[5].Unload();
    EXPECT_TRUE(SpriteSheetTable[5].IsEmpty());
    int w = 0, h = 0;
    // For a sheet loaded from a path, cell 0 is the whole picture, so its size is the image's 64 x
    // 32.
    EXPECT_TRUE(GetSpriteCellSize(6, w, h, 0)) << "the other slot still draws";
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(SpriteSheetTable[6].DrawCell({.centreX = 0, .centreY = 0, .centred = false}));
    SpriteSheetTable[6].Unload();
    EXPECT_EQ(Graphics().ImageCount(), 0);
    // The image leaves both the platform and the cache only when the second slot lets go.
    EXPECT_EQ(CachedImageCount(), 0);
    EXPECT_FALSE(GetSpriteCellSize(6, w, h, 0)) << "empty sheet";
    EXPECT_FALSE(GetSpriteCellSize(9999, w, h, 0)) << "slot outside the table";
}

TEST_F(CSpriteSheetTest, DefinitionSheetDerivesCellsOfLoadedImagesOnly)
{
    // Holding the loading thread keeps every image pending, so the sheet is seen before any cell
    // has a draw handle.
    platform::HoldLoadingThread(true);
    AsyncLoadResourceList list;
    EXPECT_TRUE(AsyncLoadSpriteSheetFromDef(list, m_Def, SpriteSheetTable[7], false, 1));
    CSpriteSheet& sheet = SpriteSheetTable[7];
    EXPECT_TRUE(platform::GetUseASyncLoadFlag());
    // Before anything loads there is one zero draw handle per definition cell and one image handle
    // per image file.
    EXPECT_EQ(sheet.drawHandles, (std::vector<int>(4, 0)));
    EXPECT_EQ(sheet.imageHandles.size(), 2u);
    EXPECT_FALSE(list.IsAllLoaded());
    int w = 0, h = 0;
    // Cell 1 is asked for, and its size is read from the definition without waiting for the image.
    ASSERT_TRUE(GetSpriteCellSize(7, w, h, 1)) << "sizes come from the definition at once";
    EXPECT_EQ(w, 40) << "the full cell, not the trimmed pixels";
    EXPECT_EQ(h, 48);
    // Cell 4 is one past the four definition cells.
    EXPECT_FALSE(GetSpriteCellSize(7, w, h, 4));

    // Queued while the image still loads: the draw finds nothing to draw.
    sheet.DrawCell({.centreX = 0, .centreY = 0, .centred = false});
    // The flush runs the queued command, but with no draw handle yet the pixel keeps the cleared
    // background.
    FlushDrawQueue();
    EXPECT_EQ(Graphics().Pixel(5, 5), 0xFF000000u);
    // Cleared so the stale command does not draw again at the later flush.
    ClearDrawQueue();

    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    ASSERT_TRUE(list.IsAllLoaded());
    EXPECT_GT(sheet.drawHandles[0], 0);
    EXPECT_GT(sheet.drawHandles[1], 0);
    EXPECT_EQ(sheet.drawHandles[2], 0) << "its image failed";
    EXPECT_EQ(sheet.drawHandles[3], 0) << "its image index is beyond the images";

    // Each cell is drawn 100 pixels right of the one before, so the pixels checked near 0, 100,
    // 200 and 300 each belong to one cell.
    for (int cell = 0; cell < 4; ++cell)
        sheet.DrawCell({.cell = cell, .x = static_cast<float>(100 * cell), .centreX = 0, .centreY = 0,
                        .centred = false});
    FlushDrawQueue();
    EXPECT_EQ(Graphics().Pixel(1, 1), 0xFF000001u) << "cell 0: picture a's (0, 0), trimmed in by one";
    EXPECT_EQ(Graphics().Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Graphics().Pixel(102, 2), 0xFF220201u) << "cell 1 from (32, 0)";
    EXPECT_EQ(Graphics().Pixel(205, 5), 0xFF000000u) << "failed image draws nothing";
    EXPECT_EQ(Graphics().Pixel(302, 2), 0xFF000000u) << "image index beyond the images draws nothing";

    ClearDrawQueue();
    // Finishing the list unloads the sheet, and with it every derived cell and both images.
    list.Finish();
    EXPECT_TRUE(sheet.IsEmpty()) << "finishing the list unloads its sheets";
    EXPECT_EQ(CachedImageCount(), 0);
    EXPECT_EQ(Graphics().ImageCount(), 0) << "derived cells and images all given back";
}

TEST_F(CSpriteSheetTest, LoadingAPathOverADefinitionSheetGivesItsImagesBack)
{
    // The flag is switched off first, so the last check shows that the synchronous path load
    // leaves it off.
    platform::SetUseASyncLoadFlag(false);
    // A definition sheet filled by hand the way the synchronous path leaves it owning its images.
    CSpriteSheet& sheet = SpriteSheetTable[3];
    AsyncLoadResourceList list;
    AsyncLoadSpriteSheetFromDef(list, m_Def, sheet, false, 1);
    platform::WaitForLoadingThread();
    // The result is discarded, and the call is made while the list still holds its entries.
    list.IsAllLoaded();
    sheet.imagesReleasedElsewhere = false; // as if it owned them: its unload must release them
    // With the entries dropped, the list leaves the sheet alone, so only the next load can give
    // its images back.
    list.entries.clear();
    ASSERT_EQ(CachedImageCount(), 2);
    // Loading a path into the slot first empties the definition sheet. Its images are released
    // because imagesReleasedElsewhere is false, and one draw handle is left for the single
    // picture.
    LoadSpriteSheet("img/b.png", sheet, false);
    EXPECT_EQ(sheet.drawHandles.size(), 1u);
    EXPECT_EQ(sheet.definition, nullptr);
    EXPECT_EQ(CachedImageCount(), 1) << "only b.png is held";
    EXPECT_EQ(Graphics().ImageCount(), 1);
    EXPECT_FALSE(platform::GetUseASyncLoadFlag());
}

TEST_F(CSpriteSheetTest, BackgroundPathLoadIsGivenBackByTheListEvenAfterTheTableGrows)
{
    AsyncLoadResourceList list;
    // A background path load marks the images as released by the list and stores the given blend
    // mode 6.
    AsyncLoadSpriteSheet(list, "img/b.png", SpriteSheetTable[9], true, 6);
    EXPECT_TRUE(SpriteSheetTable[9].imagesReleasedElsewhere);
    EXPECT_EQ(SpriteSheetTable[9].blendMode, 6);
    SetSpriteSheetCount(900); // moves every record; the list must still find slot 9
    platform::WaitForLoadingThread();
    ASSERT_TRUE(list.IsAllLoaded());
    int w = 0, h = 0;
    ASSERT_TRUE(GetSpriteCellSize(9, w, h, 0));
    EXPECT_EQ(w, 16);
    list.Finish();
    EXPECT_TRUE(SpriteSheetTable[9].IsEmpty());
    EXPECT_EQ(Graphics().ImageCount(), 0);
}

// Checks the static slot manifests. No slot may be filled twice, the record numbers of each
// definition file run 0, 1, 2 in row order, and each file's declared count matches its rows.
TEST(SpriteSlotManifestTest, EverySlotAndRecordIsFilledOnce)
{
    std::vector<int> slots;
    int perFile[4] = {};
    for (const SpriteSlotRow& row : kSpriteSlotManifest) {
        slots.push_back(row.slot);
        // perFile counts the rows seen so far per file, so each row's record must equal that count
        // before it is incremented.
        EXPECT_EQ(row.record, perFile[static_cast<int>(row.file)]++) << "records in file order, slot " << row.slot;
        EXPECT_GT(row.cells, 0);
    }
    for (const SpriteImageRow& row : kSpriteImageManifest)
        slots.push_back(row.slot);
    // Shared slots add no record: they find their owner's.
    for (const SpriteSharedSlotRow& shared : kSpriteSharedSlots) {
        slots.push_back(shared.slot);
        // A shared slot resolves to its owner's row and definition and adds no record of its own.
        const SpriteSlotRow* owner = FindSpriteSlotRow(shared.ownerSlot);
        ASSERT_NE(owner, nullptr) << shared.slot;
        EXPECT_EQ(owner->slot, shared.ownerSlot);
        EXPECT_EQ(FindSpriteSlotRow(shared.slot), owner);
        EXPECT_EQ(SpriteSheetDefForSlot(shared.slot), SpriteSheetDefForSlot(shared.ownerSlot));
    }
    for (std::size_t i = 0; i < kSpriteDefFiles.size(); ++i)
        EXPECT_EQ(perFile[i], kSpriteDefFiles[i].count) << kSpriteDefFiles[i].path;
    // After sorting, any two equal neighbours mean a slot was filled twice.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "a slot is filled twice";
    // Every slot stays below 450, the first slot that the draw queue tests find outside the table.
    EXPECT_LT(slots.back(), 450);
    // The slots the stage and title name for their loads.
    for (const int slot : {23, 27, 95, 232, 256, 327, 306, 257, 258, 334, 265, 275, 331, 332, 324, 325, 302, 323})
        EXPECT_NE(FindSpriteSlotRow(slot), nullptr) << slot;
    EXPECT_STREQ(SpriteImagePathForSlot(8), "img/dot/mapchip/00.png");
    // Slot 23 is a definition slot, checked above to have a row, so it has no image path.
    EXPECT_EQ(SpriteImagePathForSlot(23), nullptr);
}

} // namespace
