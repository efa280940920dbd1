// The checkpoint: taken silently by a heroine standing exactly on its mark; taken within 60 px of
// the point 20 px above it and not beyond, nor while she flies home, nor twice; what it records
// (her checkpoint, the camera, the reached flag, the colour switches' states with the last one
// found winning); and its six flag frames.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/ChuukanPoint.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <cmath>

namespace {

using collectibletest::CollectibleTest;

class ChuukanPointTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        SetView(0.0f, 0.0f);
        g_StageScene.CheckpointReached = false;
    }

    static ChuukanPoint& Checkpoint(float x, float y) { return Make<ChuukanPoint>(209, x, y); }

    // The heroine's committed position, and every other body field the checkpoint reads.
    static void HeroineAt(float x, float y)
    {
        cPlayer& her = cPlayerObj;
        her.committedX = x;
        her.committedY = y;
        her.hitCentreOffsetY = 0;
        her.homing = 0;
    }
};

TEST_F(ChuukanPointTest, ItStoresTheCheckpointKind)
{
    EXPECT_EQ(Checkpoint(200.0f, 200.0f).kind, ChuukanPoint::kStoredKind);
}

TEST_F(ChuukanPointTest, AHeroineStandingExactlyOnItsMarkTakesItSilently)
{
    LoadSoundPlayers({eSePlayer::SecretMoon});
    ChuukanPoint& point = Checkpoint(200.0f, 300.0f);
    HeroineAt(200.0f, 290.0f);
    const std::int32_t from = g_CharacterManager.effectCursor;
    point.Action();
    EXPECT_EQ(point.phase, 2);
    EXPECT_TRUE(EffectsFrom(from).empty());
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_FALSE(g_StageScene.CheckpointReached);
    EXPECT_EQ(cPlayerObj.checkpointX, 0.0f);
}

TEST_F(ChuukanPointTest, TakenWithinSixtyOfThePointAboveItAndOnlyOnce)
{
    struct Case
    {
        const char* what;
        float dx;
        float dy; // from the point 20 px above the checkpoint
        std::int32_t hitCentre;
        bool homing;
        bool taken;
    };
    const std::array<Case, 6> kCases {{
        {"straight below at 60", 0.0f, 60.0f, 0, false, true},
        {"at 36 right and 48 down: 60", 36.0f, 48.0f, 0, false, true},
        {"just beyond", 0.0f, 60.01f, 0, false, false},
        {"her hit centre raised into reach", 0.0f, 64.0f, -4, false, true},
        {"flying home", 0.0f, 12.0f, 0, true, false},
        {"on top of the point", 0.0f, 0.0f, 0, false, true},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ChuukanPoint& point = Checkpoint(200.0f, 300.0f);
        HeroineAt(200.0f + c.dx, 280.0f + c.dy);
        cPlayerObj.hitCentreOffsetY = c.hitCentre;
        cPlayerObj.homing = c.homing ? 1 : 0;
        point.subCounter = 12;
        point.Action();
        EXPECT_EQ(point.phase, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(point.subCounter, 0);
        }
        // Taken once: a second pass in reach changes nothing.
        const std::int32_t from = g_CharacterManager.effectCursor;
        point.Action();
        EXPECT_TRUE(EffectsFrom(from).empty());
        point.removed = 1;
    }
}

TEST_F(ChuukanPointTest, TakingItRecordsTheHeroineTheCameraAndTheColourStates)
{
    LoadSoundPlayers({eSePlayer::SecretMoon});
    // Colour switches and blocks of each channel (the switches' channel is their angle); for
    // channel 1 two are found and the later one wins; channel 2 has only the kind-174 block.
    Make(131, 64.0f, 64.0f, 1, 0);
    Make(151, 96.0f, 64.0f, 0, 1);
    Make(131, 128.0f, 64.0f, 1, 1);
    auto block = std::make_unique<cEnemyObjectBase>();
    block->kind = 174;
    block->direction = 2.0f;
    block->param = 1;
    g_CharacterManager.objects.push_back(std::move(block));
    g_StageScene.SavedColourStates = {7, 7, 7};

    g_StageCamera.ScrollX = 64.0f;
    g_StageCamera.ScrollY = 32.0f;
    g_StageCamera.VelocityX = 2.5f;
    ChuukanPoint& point = Checkpoint(336.0f, 400.0f);
    HeroineAt(300.0f, 404.0f);
    const std::int32_t from = g_CharacterManager.effectCursor;
    point.Action();

    EXPECT_EQ(point.phase, 1);
    const std::vector<const cEffect*> effects = EffectsFrom(from);
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0]->type, 85);
    EXPECT_EQ(effects[1]->type, 46);
    EXPECT_EQ(effects[2]->type, 123);
    for (const cEffect* e : effects) {
        EXPECT_EQ(e->x, 336.0f);
        EXPECT_EQ(e->y, 400.0f);
    }
    EXPECT_EQ(TakePlayed(), std::vector<std::string> {"SE/secretmoon.wav"});
    EXPECT_EQ(cPlayerObj.checkpointX, 336.0f);
    EXPECT_EQ(cPlayerObj.checkpointY, 400.0f);
    EXPECT_TRUE(g_StageScene.CheckpointReached);
    EXPECT_EQ(g_StageScene.CheckpointCamera.ScrollX, 64.0f);
    EXPECT_EQ(g_StageScene.CheckpointCamera.ScrollY, 32.0f);
    EXPECT_EQ(g_StageScene.CheckpointCamera.VelocityX, 2.5f);
    EXPECT_EQ(g_StageScene.SavedColourStates, (std::array<std::int32_t, 3> {1, 1, 1}));
    // Only recorded: the heroine, the camera and the switches are where they were.
    EXPECT_EQ(cPlayerObj.committedX, 300.0f);
    EXPECT_EQ(g_StageCamera.ScrollX, 64.0f);
}

TEST_F(ChuukanPointTest, TheFlagRisesThroughSixFrames)
{
    LoadSheetPicture(21, 1024, 768);
    SetView(32.0f, 64.0f);
    ChuukanPoint& point = Checkpoint(336.0f, 400.0f);
    struct Case
    {
        std::int32_t phase;
        std::int32_t subCounter;
        float sourceX;
        std::int32_t subCounterAfter;
    };
    constexpr std::array<Case, 7> kCases {{
        {0, 40, 0.0f, 40},   // waiting: the first frame, the counter left alone
        {1, 0, 0.0f, 0},
        {1, 4, 0.0f, 4},
        {1, 5, 65.0f, 5},
        {1, 24, 260.0f, 24},
        {1, 25, 325.0f, 25},
        {2, 300, 325.0f, 25}, // taken at the start: the last frame, the counter held at 25
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.subCounter);
        point.phase = c.phase;
        point.subCounter = c.subCounter;
        g_DrawQueue.clear();
        point.Draw();
        ASSERT_EQ(g_DrawQueue.size(), 1u);
        const DrawCommand& d = g_DrawQueue[0];
        EXPECT_EQ(d.sheet, SpriteSheetAt(21));
        EXPECT_EQ(d.srcX, c.sourceX);
        EXPECT_EQ(d.srcY, 560.0f);
        EXPECT_EQ(d.srcWidth, 65.0f);
        EXPECT_EQ(d.srcHeight, 51.0f);
        EXPECT_EQ(d.dstX, 336.0f - 32.0f - 32.0f);
        EXPECT_EQ(d.dstY, 400.0f - 30.0f - 64.0f);
        EXPECT_EQ(d.dstWidth, 65.0f);
        EXPECT_EQ(d.priority, 39767);
        EXPECT_EQ(d.colour, 0xFFFFFFFFu);
        EXPECT_EQ(point.subCounter, c.subCounterAfter);
    }
}

} // namespace
