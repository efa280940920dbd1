// Moon pieces: the strict overlap (touching edges do not count), the heroine before the mirrored
// body (one piece counts once), the mirrored body only while active and in its normal mode, two
// pieces in one frame and the goal in that frame, the moon pose with its frame rule, the
// heroine's stretch and the hit-stop, the eight-star burst, nothing outside the view, and the
// turning picture with its sparkle.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/SecretMoon.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/WorldFixture.hpp"

#include <random>

namespace {

using collectibletest::CollectibleTest;

class SecretMoonTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        SetView(0.0f, 0.0f);
        g_StageScene.MoonsCollected = 0;
        g_StageScene.HitStopTimer = 0;
        Place(cPlayerObj, 400, 436);
    }

    static SecretMoon& Moon(float x, float y) { return Make<SecretMoon>(212, x, y); }
};

TEST_F(SecretMoonTest, OnlyAnOverlapCountsNotTouchingEdges)
{
    struct Case
    {
        int heroineX;
        int heroineY;
        bool collected;
    };
    // The piece's box is 184..216 across and 190..210 down; hers 10 px either side of x and 12
    // above and below y.
    constexpr std::array<Case, 6> kCases {{
        {226, 200, false}, // her left edge on its right edge
        {225, 200, true},
        {174, 200, false}, // her right edge on its left edge
        {175, 200, true},
        {200, 222, false}, // her top on its bottom
        {200, 221, true},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.heroineX << ", " << c.heroineY);
        SecretMoon& moon = Moon(200.0f, 200.0f);
        const std::int32_t before = g_StageScene.MoonsCollected;
        cPlayerObj.animationId = 0; // the moon pose raises the top of her box
        Place(cPlayerObj, c.heroineX, c.heroineY);
        moon.Update();
        EXPECT_EQ(moon.removed == 1, c.collected);
        EXPECT_EQ(g_StageScene.MoonsCollected, before + (c.collected ? 1 : 0));
        moon.removed = 1;
    }
}

TEST_F(SecretMoonTest, TheHeroineAndTheMirroredBodyOnOnePieceCountOnce)
{
    SecretMoon& moon = Moon(200.0f, 200.0f);
    cBinarySlimeObj.active = 1;
    Place(cBinarySlimeObj, 205, 200);
    cBinarySlimeObj.animationId = 3;
    Place(cPlayerObj, 195, 200);
    cPlayerObj.animationId = 0;
    moon.Update();
    moon.Update(); // the pass skips a removed piece; its own test stops a second count too
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);
    EXPECT_EQ(cPlayerObj.animationId, 16);
    EXPECT_EQ(cBinarySlimeObj.animationId, 3);
}

TEST_F(SecretMoonTest, TheMirroredBodyCollectsOnlyWhileActiveInItsNormalMode)
{
    struct Case
    {
        std::uint8_t active;
        std::int32_t movementMode;
        bool collected;
    };
    constexpr std::array<Case, 3> kCases {{{1, 0, true}, {1, 3, false}, {0, 0, false}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << int {c.active} << " mode " << c.movementMode);
        SecretMoon& moon = Moon(200.0f, 200.0f);
        cBinarySlimeObj.active = c.active;
        cBinarySlimeObj.movementMode = c.movementMode;
        cBinarySlimeObj.animationId = 1;
        Place(cBinarySlimeObj, 200, 200);
        cPlayerObj.scaleX = 1.0f;
        moon.Update();
        EXPECT_EQ(moon.removed == 1, c.collected);
        // The collector takes the pose; the heroine's stretch follows either way.
        EXPECT_EQ(cBinarySlimeObj.animationId, c.collected ? 17 : 1);
        EXPECT_EQ(cPlayerObj.scaleX, c.collected ? 2.0f : 1.0f);
        moon.removed = 1;
    }
}

// The pose: 16, or 17 from an odd animation; the frame runs on only when the body had settled
// into its animation (the previous id equal to the current one).
TEST_F(SecretMoonTest, CollectingStrikesTheMoonPoseStretchesTheHeroineAndHoldsTheStage)
{
    struct Case
    {
        std::int32_t animation;
        std::int32_t previous;
        std::int32_t frame;
        std::int32_t pose;
        std::int32_t frameAfter;
    };
    constexpr std::array<Case, 4> kCases {{
        {2, 2, 15, 16, 15}, // running right for a while
        {3, 2, 4, 17, 0},   // just turned left
        {1, 1, 30, 17, 30},
        {16, 16, 8, 16, 8}, // a second piece while still posing
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.animation);
        SecretMoon& moon = Moon(400.0f, 436.0f);
        cPlayer& her = cPlayerObj;
        her.animationId = c.animation;
        her.previousAnimationId = c.previous;
        her.animationFrame = c.frame;
        her.scaleX = her.scaleY = 1.0f;
        g_StageScene.HitStopTimer = 0;
        cSEManager::CoolDown[18] = 0;
        moon.Update();
        EXPECT_EQ(her.animationId, c.pose);
        EXPECT_EQ(her.previousAnimationId, c.animation);
        EXPECT_EQ(her.animationFrame, c.frameAfter);
        EXPECT_EQ(her.scaleX, 2.0f);
        EXPECT_EQ(her.scaleY, 2.0f);
        EXPECT_EQ(g_StageScene.HitStopTimer, 5);
        EXPECT_GT(cSEManager::CoolDown[18], 0);
        moon.removed = 1;
    }
}

TEST_F(SecretMoonTest, TheBurstIsEightStarsAlongTheAxesAndBetween)
{
    SecretMoon& moon = Moon(400.0f, 436.0f);
    const std::int32_t from = g_CharacterManager.effectCursor;
    moon.Update();
    const std::vector<const cEffect*> burst = EffectsFrom(from);
    ASSERT_EQ(burst.size(), 8u);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        const cEffect& e = *burst[i];
        const int axis = static_cast<int>(i / 2) * 0x4000;
        EXPECT_EQ(e.type, 1);
        EXPECT_EQ(e.x, 400.0f);
        EXPECT_EQ(e.y, 436.0f);
        EXPECT_EQ(e.speed, i % 2 == 0 ? 7.0f : 12.0f);
        EXPECT_EQ(e.moveAngle, static_cast<float>(i % 2 == 0 ? axis : axis + 0x2000));
        EXPECT_EQ(e.cell, 6);
        EXPECT_EQ(e.scale, 0.8f);
        EXPECT_EQ(e.scaleStep, -0.02f);
        EXPECT_EQ(e.life, 60);
    }
}

TEST_F(SecretMoonTest, APieceOutsideTheViewDoesNothing)
{
    SetView(64.0f, 0.0f);
    // Its box's left edge on the view's right edge (544): outside; a pixel in: inside.
    for (const auto& [x, collected] : {std::pair {560.0f, false}, std::pair {559.0f, true}}) {
        SCOPED_TRACE(x);
        SecretMoon& moon = Moon(x, 200.0f);
        cPlayerObj.scaleX = 1.0f;
        Place(cPlayerObj, static_cast<int>(x), 200);
        const std::int32_t from = g_CharacterManager.effectCursor;
        moon.Update();
        EXPECT_EQ(moon.removed == 1, collected);
        EXPECT_EQ(cPlayerObj.scaleX, collected ? 2.0f : 1.0f);
        EXPECT_EQ(EffectsFrom(from).size(), collected ? 8u : 0u);
        moon.removed = 1;
    }
}

// Two pieces under the heroine's start: both taken on the first frame, which ends in Goal.
TEST_F(SecretMoonTest, TwoPiecesInOneFrameCountTwoAndTheGoalFollowsInThatFrame)
{
    toolkit::StageDocument doc = worldtest::OneMap(15, 15);
    for (int c = 0; c < 15; ++c)
        doc.maps[0].chips[static_cast<std::size_t>(14 * 15 + c)] = 32;
    doc.maps[0].objects = {worldtest::Object(300, 2, 13), worldtest::Object(212, 2, 13),
                           worldtest::Object(212, 2, 13)};
    OpenStage(7, 2, doc);
    EXPECT_EQ(g_StageScene.MoonsCollected, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    Frame();
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);
    EXPECT_EQ(g_StageScene.MoonCount, 2);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Goal);
}

TEST_F(SecretMoonTest, ThePieceTurnsAndSparklesAsItIsDrawn)
{
    LoadSheetCells(248, 2, 32, 32);
    SetView(32.0f, 64.0f);
    SecretMoon& moon = Moon(200.0f, 300.0f);
    moon.spin = 0xFFC0;
    Brimel::RandomGenerator draws = Brimel::GetRandomGenerator();
    for (const auto& [count, sparkles] : {std::pair {10, 1u}, std::pair {11, 0u}, std::pair {0, 1u}}) {
        SCOPED_TRACE(count);
        moon.subCounter = count;
        const std::int32_t spin = moon.spin;
        const std::int32_t from = g_CharacterManager.effectCursor;
        g_DrawQueue.clear();
        moon.Draw();
        EXPECT_EQ(moon.spin, spin + 100);
        const std::vector<const cEffect*> made = EffectsFrom(from);
        ASSERT_EQ(made.size(), sparkles);
        if (sparkles) {
            EXPECT_EQ(made[0]->type, 1);
            EXPECT_EQ(made[0]->moveAngle, static_cast<float>((draws() >> 1) % 65537u));
            EXPECT_EQ(made[0]->scale, 0.8f);
            EXPECT_EQ(made[0]->life, 40);
        }
        ASSERT_EQ(g_DrawQueue.size(), 1u);
        const DrawCommand& d = g_DrawQueue[0];
        EXPECT_EQ(d.sheet, SpriteSheetAt(248));
        EXPECT_EQ(d.cell, 0);
        EXPECT_TRUE(d.centred);
        EXPECT_EQ(d.x, 168.0f);
        EXPECT_EQ(d.y, 236.0f);
        EXPECT_EQ(d.angle, moon.spin);
        EXPECT_EQ(d.priority, 38767);
        EXPECT_EQ(d.colour, 0xFF404040u);
    }
    EXPECT_TRUE(Brimel::GetRandomGenerator() == draws);
}

} // namespace
