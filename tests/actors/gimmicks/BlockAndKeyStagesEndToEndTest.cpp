// The demo stages of the lifts and changing blocks (2-6) and of the keys, doors, lanterns and
// scenery (2-7), each played headless from its entry by its recorded input to the clear, with
// the gimmicks checked as the route meets them, and test-fired shots at the breakable block and
// a lantern that the route leaves alone.
#include "actors/DemoStageRun.hpp"
#include "actors/PlayerShotHelpers.hpp"

#include "actors/gimmicks/FallLift.hpp"
#include "actors/gimmicks/KakusiBlock.hpp"
#include "actors/gimmicks/Key.hpp"
#include "actors/gimmicks/ThroughAppearBlock.hpp"
#include "actors/gimmicks/Tourou.hpp"
#include "actors/gimmicks/TouchBrakeBlock.hpp"
#include "actors/gimmicks/cMapFrontObject_Town.hpp"
#include "app/cSEManager.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "world/cStageWorld.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

class BlockAndKeyStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }

    // Frames until `done`, or false after `limit`; with ROUTE_TRACE set in the environment the
    // heroine's way is printed every ten frames (how the routes were written).
    bool Until(const std::function<bool()>& done, int limit)
    {
        const bool trace = std::getenv("ROUTE_TRACE") != nullptr;
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (trace && ReplayData::FrameIndex % 10 == 0)
                std::printf("%5d x %6.1f y %6.1f vy %5.2f ground %d moons %d state %d\n", ReplayData::FrameIndex,
                            cPlayerObj.x, cPlayerObj.y, cPlayerObj.vy, cPlayerObj.onGround,
                            g_StageScene.MoonsCollected, static_cast<int>(g_StageScene.State));
            if (done())
                return true;
        }
        return false;
    }

    // The clear: the Goal state with every moon piece, inside the recorded input.
    void ExpectClear()
    {
        ASSERT_TRUE(Until([] { return g_StageScene.State == StageSceneState::Goal; }, ScriptFrames()));
        EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount);
        EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
        EXPECT_LE(ScriptFrames(), 7200);
    }

    static cEnemyObjectBase* At(int kind, float x, float y)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind && o->x == x && o->y == y)
                return o.get();
        return nullptr;
    }
};

// ---- 2-6 blocks -------------------------------------------------------------------------------

TEST_F(BlockAndKeyStagesEndToEndTest, BlocksStageByItsRoute)
{
    ASSERT_TRUE(Begin(2, 6));
    cPlayer& h = cPlayerObj;
    auto* gate = dynamic_cast<ThroughAppearBlock*>(FirstOfKind(114));
    auto* lift = dynamic_cast<FallLift*>(At(21, 144.0f, 432.0f));
    auto* fastLift = dynamic_cast<FallLift*>(At(21, 112.0f, 240.0f));
    auto* hidden = dynamic_cast<KakusiBlock*>(FirstOfKind(85));
    auto* tile = dynamic_cast<TouchBrakeBlock*>(At(124, 432.0f, 432.0f));
    ASSERT_TRUE(gate && lift && fastLift && hidden && tile);
    cEnemyObjectBase* breakable = FirstOfKind(74);
    ASSERT_NE(breakable, nullptr);
    const int switches = Audio().PlayCount("SE/switch.wav");
    const int passes = Audio().PlayCount("SE/throughappearblock_hit.wav");

    // Off the route, a plain shot only touches the breakable block; a kind-8 shot breaks it and
    // leaves its cell of the grid empty.
    shottest::FireShot({.x = breakable->x, .y = breakable->y, .kind = 1});
    Frame();
    EXPECT_EQ(breakable->removed, 0);
    EXPECT_EQ(breakable->blockKind, 2);
    const int breaks = Audio().PlayCount("SE/brakeblock.wav");
    shottest::FireShot({.x = breakable->x, .y = breakable->y, .kind = 8});
    Frame();
    EXPECT_EQ(breakable->removed, 1);
    EXPECT_EQ(Audio().PlayCount("SE/brakeblock.wav"), breaks + 1);
    EXPECT_EQ(g_StageWorld.GridCell(breakable->tileColumn, breakable->tileRow), 0);

    // Through the pass-through block, which closes on the frame she is out of it, and onto the
    // lift: a sound when it starts, then 0.05 more fall speed a frame.
    const int lifts = Audio().PlayCount("SE/lift_on.wav");
    bool wasIn = false;
    int closedFrame = -1;
    int liftFrame = -1;
    for (int frame = 0; frame < 120 && (closedFrame < 0 || liftFrame < 0); ++frame) {
        Frame();
        if (closedFrame < 0 && gate->phase == ThroughAppearBlock::kClosed) {
            closedFrame = frame;
            EXPECT_TRUE(wasIn);
            EXPECT_GE(h.HitBox.left, gate->boxRight - 2.0f);
            EXPECT_EQ(gate->blockKind, 2);
        }
        wasIn = h.HitBox.left < gate->boxRight - 2.0f && h.HitBox.right > gate->boxLeft + 2.0f;
        if (liftFrame < 0 && lift->param == FallLift::kFalling) {
            liftFrame = frame;
            EXPECT_EQ(Audio().PlayCount("SE/lift_on.wav"), lifts + 1);
            EXPECT_FLOAT_EQ(lift->fallSpeed, 0.0f);
            Frame();
            EXPECT_FLOAT_EQ(lift->fallSpeed, 0.05f);
        }
    }
    ASSERT_GE(closedFrame, 0);
    ASSERT_GE(liftFrame, 0);
    EXPECT_EQ(gate->heroineLatch, 1);
    EXPECT_EQ(Audio().PlayCount("SE/throughappearblock_hit.wav"), passes + 1);
    EXPECT_EQ(Audio().PlayCount("SE/switch.wav"), switches + 1);

    // Up to 0.5, and the fall goes on after she has jumped off; the sound played once.
    ASSERT_TRUE(Until([&] { return lift->heroineRiding == 0; }, 120));
    Frames(19);
    PictureFrame("stage_2_6_lift.png");
    EXPECT_EQ(lift->param, FallLift::kFalling);
    EXPECT_FLOAT_EQ(lift->fallSpeed, 0.5f);
    EXPECT_EQ(Audio().PlayCount("SE/lift_on.wav"), lifts + 1);

    // The crumbling floor tile by the first moon: touched, it breaks 90 frames later.
    ASSERT_TRUE(Until([&] { return tile->phase == TouchBrakeBlock::kTouched; }, 400));
    int frames = 0;
    while (tile->phase == TouchBrakeBlock::kTouched && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);

    // The hidden block shows to her jump from below; she is set 7 px under it.
    const int opens = Audio().PlayCount("SE/blockopen.wav");
    ASSERT_TRUE(Until([&] { return hidden->phase == KakusiBlock::kRevealed; }, 300));
    EXPECT_EQ(hidden->blockKind, 2);
    EXPECT_EQ(h.y, hidden->boxBottom + 7.0f);
    EXPECT_EQ(Audio().PlayCount("SE/blockopen.wav"), opens + 1);

    // The fast lift takes up to 2 px a frame.
    ASSERT_TRUE(Until([&] { return fastLift->param == FallLift::kFalling; }, 400));
    EXPECT_EQ(fastLift->speedCopy, 2.0f);
    ExpectClear();
    EXPECT_GT(fastLift->fallSpeed, 0.5f);
}

// ---- 2-7 keys ---------------------------------------------------------------------------------

TEST_F(BlockAndKeyStagesEndToEndTest, KeysStageByItsRoute)
{
    ASSERT_TRUE(Begin(2, 7));
    cPlayer& h = cPlayerObj;
    cEnemyObjectBase* firstDoor = At(88, 208.0f, 400.0f);
    cEnemyObjectBase* wideDoor = FirstOfKind(88) == firstDoor ? nullptr : FirstOfKind(88);
    cEnemyObjectBase* firstKey = At(89, 112.0f, 400.0f);
    ASSERT_TRUE(firstDoor && wideDoor && firstKey);
    auto* lantern = dynamic_cast<Tourou*>(FirstOfKind(235));
    ASSERT_NE(lantern, nullptr);
    const int keys = Audio().PlayCount("SE/getkey.wav");
    const int doors = Audio().PlayCount("SE/door.wav");

    // The town tiles place and set themselves up on their first draw.
    Frame();
    for (const auto& o : g_CharacterManager.objects) {
        auto* t = dynamic_cast<cMapFrontObject_Town*>(o.get());
        if (!t)
            continue;
        switch (t->variant) {
        case 41: EXPECT_EQ(t->drawPriority, cMapFrontObject_Town::kFrontPriority); break;
        case 100: EXPECT_EQ(t->drawPriority, cMapFrontObject_Town::kBackPriority); break;
        case 42:
        case 1065:
            EXPECT_EQ(t->blockKind, 2);
            EXPECT_EQ(g_StageWorld.GridCell(static_cast<int>(t->x) / 32, static_cast<int>(t->y) / 32), 2);
            break;
        default: ADD_FAILURE() << "tile " << t->variant;
        }
    }

    // A kind-4 shot lights the lantern (sound 46 is a silent id: its cool-down shows the
    // request); from its 40th frame alight it passes tag 4 on; a kind-6 shot puts it out.
    shottest::FireShot({.x = lantern->x, .y = lantern->y, .kind = 4, .life = 10});
    Frame();
    EXPECT_EQ(lantern->phase, Tourou::kLit);
    EXPECT_EQ(cSEManager::CoolDown[46], 6);
    Frames(40);
    EXPECT_EQ(lantern->touchTag, 4);
    shottest::FireShot({.x = lantern->x, .y = lantern->y, .kind = 6, .life = 10});
    Frames(2);
    EXPECT_EQ(lantern->phase, Tourou::kDark);
    EXPECT_EQ(lantern->red, 64);

    // The first key follows once walked over, behind her facing, and the first door takes it.
    ASSERT_TRUE(Until([&] { return firstKey->phase == Key::kFollowing; }, 60));
    EXPECT_EQ(Audio().PlayCount("SE/getkey.wav"), keys + 1);
    Frames(9);
    PictureFrame("stage_2_7_key.png");
    EXPECT_LT(firstKey->x, h.x);
    ASSERT_TRUE(Until([&] { return firstDoor->removed == 1; }, 120));
    EXPECT_EQ(firstKey->removed, 1);
    EXPECT_EQ(firstDoor->blockKind, 0);
    EXPECT_EQ(Audio().PlayCount("SE/door.wav"), doors + 1);

    // The two-tile door: twice the size, moved half a tile right and down from its cell.
    EXPECT_EQ(wideDoor->halfSizeX, 32.0f);
    EXPECT_EQ(wideDoor->x, 320.0f);
    EXPECT_EQ(wideDoor->y, 384.0f);
    ASSERT_TRUE(Until([&] { return wideDoor->removed == 1; }, 200));
    EXPECT_EQ(Audio().PlayCount("SE/door.wav"), doors + 2);

    ExpectClear();
}

} // namespace
