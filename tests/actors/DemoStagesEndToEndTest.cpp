// The demo stages of the view gimmicks and the decoy, each played headless from its entry by its
// recorded input to the clear, with every gimmick checked as it acts: the rotation stage's three
// turns (64, -64, 128) with the room, the mirrored body, coins and moons landing on their turned
// places; the loop stage's wraps through both side edges and the vertical zone; the scrolling
// stage's re-armed block, the fast switch stopped by a buried scroll-lock block and the long one
// stopped by the other block's wall ahead; the decoy stage's drop by the marker, the swap, the
// recall through the walls and the decoy alone firing the rotation switch.
#include "DemoStageRun.hpp"

#include "actors/collectibles/Coin.hpp"
#include "actors/gimmicks/KaitenSwitch.hpp"
#include "actors/gimmicks/ScrollLockBlock.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"
#include "actors/gimmicks/ScrollSwitch_Block.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<float, float>;

class DemoStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }

    // The clear: the Goal state on the frame the last moon is taken, inside the recorded input.
    void ExpectClearedWithin(int frames)
    {
        const int collectedBefore = g_StageScene.MoonsCollected;
        ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Goal; }, frames));
        EXPECT_GT(g_StageScene.MoonsCollected, collectedBefore);
        EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount);
        EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
    }

    // A rotation from the frame after its switch fired to the frame it ended; the frames it took.
    int RunRotation()
    {
        int frames = 0;
        while (g_StageScene.State == StageSceneState::Rotate && frames < 400) {
            ++frames;
            Frame();
        }
        return frames;
    }

    static cEnemyObjectBase* ObjectAt(int kind, float x, float y)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind && o->x == x && o->y == y)
                return o.get();
        return nullptr;
    }
};

// ---- 3-4 loops ------------------------------------------------------------------------------------

TEST_F(DemoStagesEndToEndTest, LoopsStageThroughBothEdgesAndTheVerticalZone)
{
    ASSERT_TRUE(Begin(3, 4));
    cPlayer& h = cPlayerObj;
    const int loops = Audio().PlayCount("SE/loop.wav");

    // Out through the left edge, in at the right, still running left (a moon on each side).
    float before = h.x;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool wrapped = before < 60.0f && h.x > 400.0f;
            before = h.x;
            return wrapped;
        },
        200));
    EXPECT_EQ(h.x, 464.0f);
    EXPECT_LT(h.vx, 0.0f);
    EXPECT_EQ(Audio().PlayCount("SE/loop.wav"), loops + 1);
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);

    // Against the shaft's right wall, then out through the right edge and in at the left.
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool wrapped = before > 420.0f && h.x < 60.0f;
            before = h.x;
            return wrapped;
        },
        300));
    EXPECT_EQ(h.x, 16.0f);
    EXPECT_GT(h.vx, 0.0f);
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);

    // Into the shaft and through the vertical zone at the bottom: at the top, stopped.
    float beforeY = h.y;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool wrapped = beforeY > 400.0f && h.y < 40.0f;
            beforeY = h.y;
            return wrapped;
        },
        200));
    EXPECT_EQ(h.y, 14.0f);
    EXPECT_EQ(h.vx, 0.0f);
    EXPECT_EQ(Audio().PlayCount("SE/loop.wav"), loops + 3);
    const cEnemyObjectBase* zone = FirstOfKind(99);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->y, 464.0f); // on the view's bottom edge

    // Onto the block under the top, past the last moon.
    ExpectClearedWithin(60);
    EXPECT_EQ(h.x, 246.0f);
}

// ---- 3-3 rotation ---------------------------------------------------------------------------------

TEST_F(DemoStagesEndToEndTest, RotationStageTurnsAQuarterEachWayThenAHalf)
{
    ASSERT_TRUE(Begin(3, 3));
    cPlayer& h = cPlayerObj;
    cBinarySlime& m = cBinarySlimeObj;
    cStageScene& scene = g_StageScene;
    const cStageWorld& world = g_StageWorld;
    ASSERT_EQ(m.active, 1);
    ASSERT_EQ(world.mapWidth, 640);
    ASSERT_EQ(world.mapHeight, 480);

    // The three switches and their tints (drawn every frame).
    auto* quarter = dynamic_cast<KaitenSwitch*>(ObjectAt(139, 144.0f, 400.0f));
    auto* back = dynamic_cast<KaitenSwitch*>(ObjectAt(139, 432.0f, 144.0f));
    auto* half = dynamic_cast<KaitenSwitch*>(ObjectAt(139, 272.0f, 432.0f));
    ASSERT_TRUE(quarter && back && half);
    Frame();
    EXPECT_EQ(std::make_tuple(quarter->red, quarter->green, quarter->blue), std::make_tuple(104, 60, 60));
    EXPECT_EQ(std::make_tuple(back->red, back->green, back->blue), std::make_tuple(60, 60, 104));
    EXPECT_EQ(std::make_tuple(half->red, half->green, half->blue), std::make_tuple(94, 94, 60));

    const Coin* coin = nullptr;
    for (const auto& c : g_CharacterManager.coins)
        if (c->active && c->x == 176.0f && c->y == 432.0f)
            coin = c.get();
    ASSERT_NE(coin, nullptr);
    const cEnemyObjectBase* moon = ObjectAt(212, 272.0f, 176.0f);
    ASSERT_NE(moon, nullptr);
    const int turns = Audio().PlayCount("SE/scroll_kaiten.wav");

    // The first switch: a quarter turn toward +y about the view's centre (240, 240), which is
    // not the map's: (x, y) goes to (480 - y, x).
    ASSERT_TRUE(RunUntil([&] { return scene.State == StageSceneState::Rotate; }, 200));
    EXPECT_EQ(Point(h.x, h.y), Point(144.0f, 400.0f)); // snapped onto it
    EXPECT_EQ(scene.RotateSteps, 64);
    EXPECT_EQ(scene.RotateClockwise, 0);
    EXPECT_EQ(Audio().PlayCount("SE/scroll_kaiten.wav"), turns + 1);
    const Point mirroredBefore(m.x, m.y);
    EXPECT_EQ(RunRotation(), 64);
    EXPECT_EQ(scene.StageAngle, 0);
    EXPECT_EQ(Point(h.x, h.y), Point(80.0f, 144.0f));
    // Turned by whole-pixel offsets from the centre.
    EXPECT_EQ(Point(m.x, m.y), Point(240.0f - std::trunc(mirroredBefore.second - 240.0f),
                                     240.0f + std::trunc(mirroredBefore.first - 240.0f)));
    EXPECT_EQ(Point(coin->x, coin->y), Point(48.0f, 176.0f));
    EXPECT_EQ(Point(moon->x, moon->y), Point(304.0f, 272.0f));
    EXPECT_EQ(moon->halfSizeX, 10.0f); // the moon's box turned with it
    EXPECT_EQ(world.mapWidth, 480);
    EXPECT_EQ(world.mapHeight, 640);
    EXPECT_EQ(quarter->removed, 0);
    Frame();
    Frame();
    EXPECT_EQ(quarter->removed, 1);

    // Along the old right wall (a moon) to the second switch: back a quarter turn.
    ASSERT_TRUE(RunUntil([&] { return scene.State == StageSceneState::Rotate; }, 300));
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);
    EXPECT_EQ(scene.RotateClockwise, 1);
    EXPECT_EQ(scene.RotateSteps, 64);
    EXPECT_EQ(back->direction, 64.0f);
    EXPECT_EQ(RunRotation(), 64);
    EXPECT_EQ(Point(moon->x, moon->y), Point(272.0f, 176.0f)); // back where it began
    EXPECT_EQ(moon->halfSizeX, 16.0f);
    EXPECT_EQ(world.mapWidth, 640);

    // Down the right wall onto the floor (a moon), left to the half turn.
    ASSERT_TRUE(RunUntil([&] { return scene.State == StageSceneState::Rotate; }, 300));
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);
    EXPECT_EQ(scene.RotateSteps, 128);
    EXPECT_EQ(Point(h.x, h.y), Point(272.0f, 432.0f));
    EXPECT_EQ(RunRotation(), 128);
    EXPECT_EQ(Point(h.x, h.y), Point(208.0f, 48.0f));
    EXPECT_EQ(Point(moon->x, moon->y), Point(208.0f, 304.0f));
    EXPECT_EQ(moon->halfSizeX, 16.0f); // a half turn keeps the boxes
    EXPECT_EQ(world.mapWidth, 640);
    EXPECT_EQ(Point(world.loopLeft, world.loopRight), Point(480.0f - 656.0f, 480.0f - 16.0f));

    // Down from the old ceiling past the last moon.
    ExpectClearedWithin(100);
}

// ---- 3-5 scrolling --------------------------------------------------------------------------------

TEST_F(DemoStagesEndToEndTest, ScrollStageReArmsABlockAndTwoLockBlocksStopTheScroll)
{
    ASSERT_TRUE(Begin(3, 5));
    cStageCamera& camera = g_StageCamera;
    auto* block = dynamic_cast<ScrollSwitch_Block*>(FirstOfKind(100));
    auto* fast = dynamic_cast<ScrollSwitch*>(ObjectAt(137, 400.0f, 432.0f));
    auto* slow = dynamic_cast<ScrollSwitch*>(ObjectAt(137, 464.0f, 432.0f));
    auto* lockAhead = dynamic_cast<ScrollLockBlock*>(ObjectAt(79, 336.0f, 176.0f));
    auto* lockBuried = dynamic_cast<ScrollLockBlock*>(ObjectAt(79, 112.0f, 304.0f));
    ASSERT_TRUE(block && fast && slow && lockAhead && lockBuried);

    // The block in the floor: stood on, it moves the view one tile; it re-arms and moves it
    // again only after she has stepped off and on.
    ASSERT_TRUE(RunUntil([&] { return block->running == 1; }, 100));
    ASSERT_TRUE(RunUntil([&] { return block->running == 0; }, 40));
    EXPECT_EQ(camera.ScrollX, 32.0f);
    EXPECT_EQ(block->timer, 16);
    EXPECT_EQ(block->removed, 0);
    ASSERT_TRUE(RunUntil([&] { return block->held == 0; }, 60));
    ASSERT_TRUE(RunUntil([&] { return block->running == 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return block->running == 0; }, 40));
    EXPECT_EQ(camera.ScrollX, 64.0f);

    // The fast switch throws the view to the left; the block riding with it is driven 8 px into
    // its wall from one side and at least 8 px from every other: buried, it stops every switch.
    ASSERT_TRUE(RunUntil([&] { return fast->running == 1; }, 100));
    ASSERT_TRUE(RunUntil([&] { return fast->phase == ScrollSwitch::kStopRequest || fast->removed; }, 40));
    const cMapHitObjectBase* wall = nullptr;
    for (const auto& c : g_CharacterManager.chips)
        if (c->x == 80.0f && c->y == 304.0f)
            wall = c.get();
    ASSERT_NE(wall, nullptr);
    EXPECT_GE(wall->right - lockBuried->boxLeft, 8.0f);
    EXPECT_GE(lockBuried->boxRight - wall->left, 8.0f);
    EXPECT_GE(lockBuried->boxBottom - wall->top, 8.0f);
    EXPECT_GE(wall->bottom - lockBuried->boxTop, 8.0f);
    Frame();
    EXPECT_EQ(fast->removed, 1);
    Frame();
    EXPECT_TRUE(cStageCamera::IsOnGrid(camera.ScrollX));
    EXPECT_LT(camera.ScrollX, 64.0f);

    // The long switch to the right; the other block meets its wall less than 8 px deep on its
    // right: the switches heading right stop.
    ASSERT_TRUE(RunUntil([&] { return slow->running == 1; }, 300));
    const float startX = camera.ScrollX;
    ASSERT_TRUE(RunUntil([&] { return slow->phase == ScrollSwitch::kStopRequest || slow->removed; }, 300));
    const cMapHitObjectBase* ahead = nullptr;
    for (const auto& c : g_CharacterManager.chips)
        if (c->x == 976.0f && c->y == 176.0f)
            ahead = c.get();
    ASSERT_NE(ahead, nullptr);
    EXPECT_GT(lockAhead->boxRight - ahead->left, 0.0f);
    EXPECT_LT(lockAhead->boxRight - ahead->left, 8.0f);
    EXPECT_GT(camera.ScrollX, startX + 400.0f);
    EXPECT_LT(camera.ScrollX, startX + 800.0f); // stopped before its time was out
    Frame();
    Frame();
    EXPECT_EQ(slow->removed, 1);
    EXPECT_TRUE(cStageCamera::IsOnGrid(camera.ScrollX));

    // On to the two moons.
    ExpectClearedWithin(300);
}

// ---- 2-2 decoy ------------------------------------------------------------------------------------

TEST_F(DemoStagesEndToEndTest, DecoyStageDropSwapRecallAndTheDecoyOnTheRotationSwitch)
{
    ASSERT_TRUE(Begin(2, 2));
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    const cEnemyObjectBase* marker = ObjectAt(0, 80.0f, 144.0f); // the marker stores kind 0
    auto* rotationSwitch = dynamic_cast<KaitenSwitch*>(FirstOfKind(139));
    ASSERT_TRUE(marker && rotationSwitch);
    const int drops = Audio().PlayCount("SE/decoi.wav");
    const int recalls = Audio().PlayCount("SE/decoi_hidden.wav");

    // Dropped where she stands at the start, small, beside the marker.
    ASSERT_TRUE(RunUntil([&] { return d.active == 1; }, 40));
    EXPECT_EQ(Point(d.x, d.y), Point(48.0f, 148.0f));
    EXPECT_FLOAT_EQ(d.scaleX, 0.41f); // 0.4, and one draw of the spring
    EXPECT_EQ(Audio().PlayCount("SE/decoi.wav"), drops + 1);
    EXPECT_LE(CharacterManager::Distance(marker->x, marker->y, d.committedX, d.committedY), 60.0f);

    // Over the ledge into the pit (a moon), onto the swap panel: the two trade places.
    const cEnemyObjectBase* panel = FirstOfKind(33);
    ASSERT_NE(panel, nullptr);
    Point heroineBefore;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (panel->removed)
                return true;
            heroineBefore = Point(h.committedX, h.committedY);
            return false;
        },
        400));
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);
    EXPECT_EQ(Point(h.committedX, h.committedY), Point(48.0f, 148.0f));
    EXPECT_EQ(Point(d.committedX, d.committedY),
              Point(std::trunc(heroineBefore.first), std::trunc(heroineBefore.second)));

    // Called back: it flies through the ledge to her and is gone within 20 px.
    ASSERT_TRUE(RunUntil([&] { return d.decoyMode == 4; }, 200));
    EXPECT_EQ(Audio().PlayCount("SE/decoi_hidden.wav"), recalls + 1);
    EXPECT_EQ(d.homing, 1);
    bool insideTheLedge = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            insideTheLedge = insideTheLedge || (d.y > 160.0f && d.y < 192.0f);
            return d.active == 0;
        },
        80));
    EXPECT_TRUE(insideTheLedge);
    EXPECT_LE(CharacterManager::Distance(d.committedX, d.committedY, h.committedX, h.committedY), 35.0f);

    // Dropped in mid-air over the gap: the decoy alone falls onto the rotation switch, which
    // snaps it on and turns the room over; the heroine is elsewhere.
    ASSERT_TRUE(RunUntil([&] { return d.active == 1; }, 200));
    EXPECT_EQ(h.onGround, 0);
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Rotate; }, 60));
    EXPECT_EQ(Point(d.x, d.y), Point(rotationSwitch->x, rotationSwitch->y));
    EXPECT_GT(CharacterManager::Distance(h.x, h.y, rotationSwitch->x, rotationSwitch->y), 20.0f);
    EXPECT_EQ(g_StageScene.RotateSteps, 128);
    EXPECT_EQ(RunRotation(), 128);

    // The turned room drops her past the last moon.
    ExpectClearedWithin(80);
}

} // namespace
