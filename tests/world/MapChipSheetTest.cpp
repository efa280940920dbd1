/*
 * Drives the loader that queues the map chip sheet and starts the world's music, over two calls on
 * one load list. The first call clears the ready flag and queues two images; the second leaves the
 * flag set, queues one more and does not start the music again.
 */
#include "brimel/sound/MountedSoundFixture.hpp"

#include "app/AppState.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "game/GameState.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MapChipSheet.hpp"

namespace {

class MapChipSheetTest : public soundtest::MountedSoundFixture
{
protected:
    // Save data and app state go back to defaults before each test, and game and app state are
    // reset after it, so the music kind and queued loads start from nothing.
    void SetUp() override
    {
        MountedSoundFixture::SetUp();
        g_GlobalSaveData = GlobalSaveData {};
        ResetAppState();
    }
    void TearDown() override
    {
        ResetGameState();
        ResetAppState();
        MountedSoundFixture::TearDown();
    }
};

TEST_F(MapChipSheetTest, QueuedTwiceOnTheFirstCallThenOnce)
{
    WriteData("BGM/world01.ogg", soundtest::Ramp(100));
    SetSpriteSheetCount(10);
    Brimel::Resource::AsyncLoadResourceList images;
    bool ready = true;
    LoadMapChipSheetAndStartBgm(images, ready);
    EXPECT_FALSE(ready);
    EXPECT_EQ(images.Size(), 2u);
    EXPECT_EQ(cBgmManager::CurrentKind, 1);
    // The flag is set again so that the second call's effect on it can be seen apart from the
    // first.
    ready = true;
    LoadMapChipSheetAndStartBgm(images, ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(images.Size(), 3u);
    // One play request across both calls: the music started by the first call is not restarted.
    EXPECT_EQ(Audio().PlayCount("BGM/world01.ogg"), 1);
    // Queued loads are let run before the sprite sheet table is released.
    images.FinishWithin(2000);
    ReleaseSpriteSheetTable();
}

} // namespace
