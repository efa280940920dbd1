// The swap panel: nothing while the decoy is in; with the decoy out, a touch of either body swaps
// the heroine and the decoy once (whole pixels, both flashes, the warp sound) and the panel is
// gone; its picture.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/DecoiChange.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

namespace {

using collectibletest::CollectibleTest;

class DecoiChangeTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        SetView(0.0f, 0.0f);
        LoadSoundPlayers({eSePlayer::DecoiWarp});
    }

    static DecoiChange& Panel(float x, float y) { return Make<DecoiChange>(33, x, y); }

    // A body at a committed position with fractions, its box around it.
    static void BodyAt(cPlayer& body, float x, float y)
    {
        body.x = body.committedX = x;
        body.y = body.committedY = y;
        body.UpdateHitBox();
    }
};

TEST_F(DecoiChangeTest, NothingHappensWhileTheDecoyIsIn)
{
    DecoiChange& panel = Panel(200.0f, 200.0f);
    cDecoiObj.active = 0;
    BodyAt(cPlayerObj, 200.0f, 200.0f);
    BodyAt(cDecoiObj, 300.0f, 100.0f);
    const std::int32_t from = g_CharacterManager.effectCursor;
    panel.Update();
    EXPECT_FALSE(panel.removed);
    EXPECT_EQ(cPlayerObj.x, 200.0f);
    EXPECT_TRUE(EffectsFrom(from).empty());
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(DecoiChangeTest, WithTheDecoyOutEitherBodySwapsThemOnceAndThePanelIsGone)
{
    struct Case
    {
        const char* what;
        bool heroineOnPanel;
        bool decoyOnPanel;
        bool swapped;
    };
    constexpr std::array<Case, 4> kCases {{
        {"the heroine steps on it", true, false, true},
        {"the decoy lies on it", false, true, true},
        {"both on it", true, true, true},
        {"neither", false, false, false},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DecoiChange& panel = Panel(200.0f, 200.0f);
        cDecoiObj.active = 1;
        const float herX = c.heroineOnPanel ? 205.75f : 100.5f;
        const float herY = c.heroineOnPanel ? 199.5f : 300.25f;
        const float decoyX = c.decoyOnPanel ? 195.25f : 380.9f;
        const float decoyY = c.decoyOnPanel ? 201.5f : 120.6f;
        BodyAt(cPlayerObj, herX, herY);
        BodyAt(cDecoiObj, decoyX, decoyY);
        cPlayerObj.rotationTargetX = 5.0f;
        const std::int32_t from = g_CharacterManager.effectCursor;
        panel.Update();
        EXPECT_EQ(panel.removed == 1, c.swapped);
        if (!c.swapped) {
            EXPECT_EQ(cPlayerObj.x, herX);
            EXPECT_TRUE(TakePlayed().empty());
            panel.removed = 1;
            continue;
        }
        // Each goes to where the other was, cut to whole pixels, as a placement sets a body.
        EXPECT_EQ(cPlayerObj.x, static_cast<float>(static_cast<int>(decoyX)));
        EXPECT_EQ(cPlayerObj.committedY, static_cast<float>(static_cast<int>(decoyY)));
        EXPECT_EQ(cPlayerObj.trailX[3], cPlayerObj.x);
        EXPECT_EQ(cPlayerObj.rotationTargetX, 0.0f);
        EXPECT_EQ(cDecoiObj.x, static_cast<float>(static_cast<int>(herX)));
        EXPECT_EQ(cDecoiObj.committedY, static_cast<float>(static_cast<int>(herY)));
        EXPECT_EQ(cDecoiObj.HitBox.left, cDecoiObj.x - static_cast<float>(cDecoiObj.halfWidth));
        const std::vector<const cEffect*> flashes = EffectsFrom(from);
        ASSERT_EQ(flashes.size(), 2u);
        EXPECT_EQ(flashes[0]->x, cPlayerObj.x);
        EXPECT_EQ(flashes[1]->x, cDecoiObj.x);
        for (const cEffect* e : flashes) {
            EXPECT_EQ(e->type, 1);
            EXPECT_EQ(e->cell, 5);
            EXPECT_EQ(e->scale, 2.0f);
            EXPECT_EQ(e->scaleStep, 0.02f);
            EXPECT_EQ(e->life, 30);
            EXPECT_EQ(e->subtype, 5);
        }
        EXPECT_EQ(TakePlayed(), std::vector<std::string> {"SE/decoiwarp.wav"});
    }
}

// In the stage's frames: the panel swaps once, and a removed panel is skipped by the pass.
TEST_F(DecoiChangeTest, OneSwapThenGoneInTheStagesFrames)
{
    DecoiChange& panel = Panel(208.0f, 432.0f);
    cDecoiObj.active = 1;
    Place(cDecoiObj, 300, 436);
    Place(cPlayerObj, 208, 436);
    Frame();
    EXPECT_TRUE(panel.removed);
    EXPECT_EQ(cPlayerObj.x, 300.0f);
    EXPECT_EQ(cDecoiObj.x, 208.0f);
    Frame();
    Frame();
    EXPECT_EQ(cPlayerObj.x, 300.0f);
    EXPECT_EQ(TakePlayed().size(), 1u);
}

TEST_F(DecoiChangeTest, ThePanelsPicture)
{
    LoadSheetPicture(21, 1024, 768);
    SetView(32.5f, 64.0f);
    DecoiChange& panel = Panel(200.0f, 300.75f);
    g_DrawQueue.clear();
    panel.Draw();
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    const DrawCommand& d = g_DrawQueue[0];
    EXPECT_EQ(d.sheet, SpriteSheetAt(21));
    EXPECT_EQ(d.srcX, 160.0f);
    EXPECT_EQ(d.srcY, 224.0f);
    EXPECT_EQ(d.srcWidth, 32.0f);
    EXPECT_EQ(d.dstX, 200.0f - 16.0f - 32.0f); // the scroll's whole part
    EXPECT_EQ(d.dstY, 300.0f - 16.0f - 64.0f); // the position's whole part
    EXPECT_EQ(d.priority, 40267);
    EXPECT_EQ(d.colour, 0xFFFFFFFFu);
}

} // namespace
