// The blocks that change: the invisible wall's box, the crumbling block's timing and the moment it
// stops being solid, the push block's push, slide and fall, the breakable block's shot kinds, the
// pass-through block's closing (also with several push blocks), and the hidden block's reveal.
#include "actors/GimmickTestFixture.hpp"

#include "actors/gimmicks/BrakeBlock.hpp"
#include "actors/gimmicks/KakusiBlock.hpp"
#include "actors/gimmicks/NotDrawBlock.hpp"
#include "actors/gimmicks/PushBlock.hpp"
#include "actors/gimmicks/ThroughAppearBlock.hpp"
#include "actors/gimmicks/TouchBrakeBlock.hpp"
#include "world/cStageWorld.hpp"

#include <tuple>

namespace {

using gimmicktest::GimmickTest;
using shottest::FireShot;

class ChangingBlocksTest : public GimmickTest
{
protected:
    static void StandOn(const cEnemyObjectBase& o, int x)
    {
        Place(cPlayerObj, x, static_cast<int>(o.boxTop) - cPlayerObj.halfHeight);
    }
    static void StandOnFloor(cPlayer& body, int x)
    {
        Place(body, x, static_cast<int>(kFloorTop) - body.halfHeight);
    }
};

TEST_F(ChangingBlocksTest, InvisibleWallSizesItsBoxOnceAndIsNeverDrawn)
{
    auto* wall = dynamic_cast<NotDrawBlock*>(g_CharacterManager.CreateObject(
        {.kind = 35, .param = 1, .placeMark = 1, .speed = 2.0f, .direction = 1.0f, .range = 0.0f, .x = 100.0f, .y = 100.0f}));
    ASSERT_NE(wall, nullptr);
    LoadSheetPicture(21, 1024, 768);
    Frame();
    // Half sizes 32 (1 + 1) and 32 (2 + 1); the centre 32 + 64 right and 64 down.
    EXPECT_EQ(std::make_tuple(wall->halfSizeX, wall->halfSizeY), std::make_tuple(64.0f, 96.0f));
    EXPECT_EQ(std::make_tuple(wall->boxLeft, wall->boxRight, wall->boxTop, wall->boxBottom),
              std::make_tuple(132.0f, 260.0f, 68.0f, 260.0f));
    EXPECT_EQ(wall->blockKind, 2);
    Frames(5);
    EXPECT_EQ(wall->boxLeft, 132.0f); // once only
    EXPECT_GT(wall->frameCounter, 20);
}

TEST_F(ChangingBlocksTest, CrumblingBlockBreaksAfterItsTimeAndIsGoneFifteenFramesLater)
{
    LoadSoundPlayers({eSePlayer::FloorBrake, eSePlayer::FloorBrakeFirst});
    // Time 0 and 5 mean 90 frames; a longer time is taken as it stands.
    for (const auto& [time, frames] : {std::tuple {0, 90}, std::tuple {5, 90}, std::tuple {6, 6}, std::tuple {40, 40}}) {
        auto* block = dynamic_cast<TouchBrakeBlock*>(g_CharacterManager.CreateObject(
            {.kind = 124, .param = 2, .placeMark = 1, .direction = static_cast<float>(time), .x = 240.0f, .y = 300.0f}));
        ASSERT_NE(block, nullptr);
        Frame();
        EXPECT_EQ(block->halfSizeX, 32.0f);
        EXPECT_EQ(block->x, 224.0f); // an even width keeps to the grid
        StandOn(*block, 224);
        Frame();
        ASSERT_EQ(block->phase, TouchBrakeBlock::kTouched);
        int n = 0;
        while (block->phase == TouchBrakeBlock::kTouched && n < 200) {
            Frame();
            ++n;
        }
        EXPECT_EQ(n, frames) << "time " << time;
        // Solid through its 15th breaking frame, gone after.
        int solid = 0;
        while (block->blockKind == 2 && solid < 40) {
            Frame();
            ++solid;
        }
        EXPECT_EQ(solid, 16) << "time " << time;
        EXPECT_EQ(block->removed, 1);
        EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/floorbrake_first.wav", "SE/floorbrake.wav"}));
        StandOnFloor(cPlayerObj, 60);
        Frame();
    }
}

TEST_F(ChangingBlocksTest, PushBlockSlidesAtTheWalkersSpeedAndFallsUpToThirteen)
{
    PushBlock& block = Make<PushBlock>(145, 240.0f, kFloorTop - 16.0f, 1);
    Frame();
    EXPECT_EQ(block.x, 237.0f); // a one-tile block sits 3 px left of its cell
    StandOnFloor(cPlayerObj, 200);
    // Walking right into it: it takes her speed.
    bool pushed = false;
    for (int i = 0; i < 60 && !pushed; ++i) {
        Frame({.right = i + 1});
        pushed = block.speed > 0.0f;
    }
    ASSERT_TRUE(pushed);
    EXPECT_FLOAT_EQ(block.speed, 2.6f); // her running speed when she met it
    // Left alone: the slide loses 2 a frame, and stops within 2 of rest.
    StandOnFloor(cPlayerObj, 60);
    Frame();
    EXPECT_FLOAT_EQ(block.speed, 0.6f);
    Frame();
    EXPECT_EQ(block.speed, 0.0f);

    // Falling: 0.3 more a frame until it reaches 13, then steady.
    PushBlock& high = Make<PushBlock>(145, 400.0f, 20.0f, 1);
    Frame();
    float last = high.fallSpeed;
    int frames = 1;
    while (last < 13.0f && frames < 60) {
        Frame();
        EXPECT_NEAR(high.fallSpeed - last, 0.3f, 1e-4f);
        last = high.fallSpeed;
        ++frames;
    }
    EXPECT_EQ(frames, 44);
    Frame();
    EXPECT_EQ(high.fallSpeed, last);

    // Two tiles wide: sized and placed by its width.
    PushBlock& wide = Make<PushBlock>(145, 112.0f, 300.0f, 2);
    Frame();
    EXPECT_EQ((std::tuple<float, float, float>(wide.halfSizeX, wide.halfSizeY, wide.radius)),
              std::make_tuple(26.0f, 32.0f, 30.0f));
    EXPECT_EQ(wide.spawnX, 112.0f + 16.0f - 3.0f);
}

TEST_F(ChangingBlocksTest, TheDecoyOnAPushedBlockMovesWithItOnEveryFrameOfEveryEntry)
{
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        if (entry > 0)
            OpenBodyStage("blocks.stage"); // the stage entered again: it carries as before
        PushBlock& block = Make<PushBlock>(145, 240.0f, kFloorTop - 16.0f, 1);
        Frame();
        StandOnFloor(cPlayerObj, 200);
        cDecoi& d = cDecoiObj;
        d.active = 1;
        d.decoyMode = 0;
        Place(d, 237, static_cast<int>(block.boxTop) - d.halfHeight);
        Frame();
        ASSERT_EQ(block.decoyRiding, 1);
        int moved = 0;
        int carried = 0;
        for (int i = 0; i < 30; ++i) {
            const float blockX = block.x;
            const float decoyX = d.x;
            Frame({.right = i + 1});
            if (block.x == blockX)
                continue;
            ++moved;
            carried += d.x - decoyX == block.x - blockX ? 1 : 0;
        }
        EXPECT_GT(moved, 10);
        EXPECT_EQ(carried, moved) << "frames the decoy moved with the block";
        EXPECT_EQ(block.decoyRiding, 1);
    }
}

TEST_F(ChangingBlocksTest, BreakableBlockBreaksOnlyForShotKindsEightAndNine)
{
    LoadSoundPlayers({eSePlayer::BrakeBlock});
    for (int kind = 1; kind <= 10; ++kind) {
        BrakeBlock& block = Make<BrakeBlock>(74, 240.0f, 300.0f);
        g_StageWorld.SetGridCell(block.tileColumn, block.tileRow, cStageWorld::kCellSolid);
        FireShot({.x = 240.0f, .y = 300.0f, .kind = kind, .id = 9000 + kind});
        Frame();
        const bool breaks = kind == 8 || kind == 9;
        EXPECT_EQ(block.removed == 1, breaks) << kind;
        EXPECT_EQ(block.blockKind, breaks ? 0 : 2) << kind;
        EXPECT_EQ(g_StageWorld.GridCell(block.tileColumn, block.tileRow), breaks ? 0 : 2) << kind;
        EXPECT_EQ(TakePlayed().size(), breaks ? 1u : 0u) << kind;
        block.removed = 1;
        block.blockKind = 0;
        for (const auto& s : g_CharacterManager.playerShots)
            s->End();
    }
}

TEST_F(ChangingBlocksTest, PassThroughBlockClosesOnTheFrameTheHeroineIsOut)
{
    LoadSoundPlayers({eSePlayer::ThroughAppearBlockHit, eSePlayer::Switch});
    auto& gate = Make<ThroughAppearBlock>(114, 240.0f, kFloorTop - 16.0f, 1);
    // Push blocks elsewhere in the room change nothing while none has gone in.
    Make<PushBlock>(145, 400.0f, kFloorTop - 16.0f, 1);
    Make<PushBlock>(145, 80.0f, kFloorTop - 16.0f, 1);
    StandOnFloor(cPlayerObj, 190);
    bool wasIn = false;
    int closedAt = -1;
    for (int i = 0; i < 120 && closedAt < 0; ++i) {
        Frame({.right = i + 1});
        if (gate.phase == ThroughAppearBlock::kClosed)
            closedAt = i;
        else
            wasIn = gate.heroineLatch == 1;
    }
    ASSERT_GE(closedAt, 0);
    EXPECT_TRUE(wasIn);
    EXPECT_EQ(gate.pushBlockLatch, 0);
    const cPlayer::Box& b = cPlayerObj.HitBox;
    EXPECT_FALSE(b.left < gate.boxRight - 2.0f && b.right > gate.boxLeft + 2.0f); // out this frame
    EXPECT_EQ(gate.blockKind, 2);
    EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/throughappearblock_hit.wav", "SE/switch.wav"}));
}

TEST_F(ChangingBlocksTest, PushBlockThatNeverEnteredClosesABlockAnotherEntered)
{
    auto& gate = Make<ThroughAppearBlock>(114, 240.0f, kFloorTop - 16.0f, 3);
    Make<PushBlock>(145, 400.0f, kFloorTop - 16.0f, 1);
    Frame();
    ASSERT_EQ(gate.halfSizeX, 48.0f);
    EXPECT_EQ(gate.phase, ThroughAppearBlock::kOpen);
    // A push block inside it: let in, and closed at once since the other stands outside.
    Make<PushBlock>(145, 240.0f, kFloorTop - 16.0f, 1);
    Frame();
    EXPECT_EQ(gate.pushBlockLatch, 1);
    EXPECT_EQ(gate.phase, ThroughAppearBlock::kClosed);
}

TEST_F(ChangingBlocksTest, HiddenBlockShowsOnlyToARisingBody)
{
    LoadSoundPlayers({eSePlayer::BlockOpen});
    KakusiBlock& block = Make<KakusiBlock>(104, 240.0f, kFloorTop - 70.0f, 1);
    EXPECT_EQ(block.kind, 85);
    // Standing beside and under it does nothing; it is not solid.
    StandOnFloor(cPlayerObj, 240);
    Frames(5);
    EXPECT_EQ(block.phase, KakusiBlock::kHidden);
    EXPECT_EQ(block.blockKind, 0);
    // A body falling through it from above does nothing either.
    Place(cPlayerObj, 240, static_cast<int>(block.boxTop) - 20);
    Frames(3);
    EXPECT_EQ(block.phase, KakusiBlock::kHidden);
    // A jump from below under it shows it; she is set 7 px under it.
    StandOnFloor(cPlayerObj, 240);
    Frames(30);
    bool revealed = false;
    for (int i = 0; i < 30 && !revealed; ++i) {
        Frame({.jump = i + 1});
        revealed = block.phase == KakusiBlock::kRevealed;
    }
    ASSERT_TRUE(revealed);
    EXPECT_EQ(cPlayerObj.y, block.boxBottom + 7.0f);
    EXPECT_EQ(block.blockKind, 2);
    EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/blockopen.wav"}));
}

TEST_F(ChangingBlocksTest, WideHiddenBlockFirstReachedInAHitStopStillGetsItsWidth)
{
    g_StageScene.HitStopTimer = 5;
    KakusiBlock& block = Make<KakusiBlock>(104, 240.0f, 200.0f, 3);
    Frames(4);
    EXPECT_GT(block.frameCounter, 1); // activation counted on while updates were skipped
    EXPECT_EQ(block.widthSet, 0);
    Frames(5);
    EXPECT_EQ(block.widthSet, 1);
    EXPECT_EQ(block.halfSizeX, 48.0f);
    EXPECT_EQ(block.boxRight - block.boxLeft, 96.0f);
}

} // namespace
