// The readable marker: near when the decoy (out) comes within 60 px, with the notice sound and
// its puff; far again only beyond 90; the page sound on a fresh decide press while near; nothing
// for a decoy that is in; its bob; and it draws nothing.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/BandukeReadObj.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/sprite/DrawQueue.hpp"

namespace {

using collectibletest::CollectibleTest;

class BandukeReadObjTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        SetView(0.0f, 0.0f);
        LoadSoundPlayers({eSePlayer::ItemPage});
        ReleaseAll();
    }

    static BandukeReadObj& Marker() { return Make<BandukeReadObj>(15, 200.0f, 200.0f); }

    // The decoy out (or in) with its committed position `distance` px below the marker.
    static void DecoyBelow(float distance, bool out = true)
    {
        cDecoiObj.active = out ? 1 : 0;
        cDecoiObj.decoyMode = 0;
        cDecoiObj.committedX = 200.0f;
        cDecoiObj.committedY = 200.0f + distance;
        cDecoiObj.hitCentreOffsetY = 0;
    }
};

TEST_F(BandukeReadObjTest, TheDecoyComesNearAtSixtyAndLeavesBeyondNinety)
{
    struct Step
    {
        float distance;
        bool out;
        bool nearAfter;
        bool notice; // the notice sound and puff this step
    };
    constexpr std::array<Step, 8> kSteps {{
        {60.5f, true, false, false},
        {20.0f, false, false, false}, // a decoy that is in is never near
        {60.0f, true, true, true},
        {30.0f, true, true, false},   // near already: no second notice
        {90.0f, true, true, false},
        {90.5f, true, false, false},
        {75.0f, true, false, false},  // between the two: stays far
        {59.0f, true, true, true},
    }};
    BandukeReadObj& marker = Marker();
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const Step& s = kSteps[i];
        SCOPED_TRACE(i);
        DecoyBelow(s.distance, s.out);
        cSEManager::CoolDown[50] = 0;
        const std::int32_t from = g_CharacterManager.effectCursor;
        marker.Action();
        EXPECT_EQ(marker.near == 1, s.nearAfter);
        EXPECT_EQ(cSEManager::CoolDown[50] > 0, s.notice);
        const std::vector<const cEffect*> puffs = EffectsFrom(from);
        ASSERT_EQ(puffs.size(), s.notice ? 1u : 0u);
        if (s.notice) {
            EXPECT_EQ(puffs[0]->type, 6);
            EXPECT_EQ(puffs[0]->x, 200.0f);
            EXPECT_EQ(puffs[0]->cell, 3);
            EXPECT_EQ(puffs[0]->alpha, 150);
            EXPECT_EQ(puffs[0]->alphaStep, -5);
            EXPECT_EQ(puffs[0]->scale, 0.3f);
            EXPECT_EQ(puffs[0]->scaleStep, 0.03f);
            EXPECT_EQ(puffs[0]->life, 30);
        }
    }
}

TEST_F(BandukeReadObjTest, DecidePlaysThePageSoundOnlyWhileNear)
{
    struct Case
    {
        bool near;
        int decide;
        bool page;
    };
    constexpr std::array<Case, 4> kCases {{{true, 1, true}, {true, 2, false}, {true, 0, false}, {false, 1, false}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.decide);
        BandukeReadObj& marker = Marker();
        marker.near = c.near ? 1 : 0;
        DecoyBelow(c.near ? 10.0f : 200.0f);
        g_InputFunc.HoldDecide = c.decide;
        marker.Action();
        EXPECT_EQ(TakePlayed(), c.page ? std::vector<std::string> {"SE/itempage.wav"} : std::vector<std::string> {});
        marker.removed = 1;
    }
}

TEST_F(BandukeReadObjTest, ItBobsEveryHundredAndFiftyActionsAndDrawsNothing)
{
    BandukeReadObj& marker = Marker();
    marker.bobCounter = 149;
    marker.Action(); // the 150th: a hop up at -1.2, at once eased by 0.1
    EXPECT_EQ(marker.bobCounter, 150);
    EXPECT_FLOAT_EQ(marker.bobSpeed, -1.1f);
    EXPECT_FLOAT_EQ(marker.bobOffset, -1.1f);
    int actions = 1;
    while (marker.bobOffset < 0.0f && actions < 100) {
        marker.Action();
        ++actions;
    }
    EXPECT_EQ(actions, 23); // up and back down
    EXPECT_EQ(marker.bobOffset, 0.0f);
    EXPECT_LE(marker.bobSpeed, 2.0f + 1e-6f);

    marker.bobCounter = 100'000;
    marker.Action(); // past 100,000: back to 0, which starts a hop too
    EXPECT_EQ(marker.bobCounter, 0);
    EXPECT_FLOAT_EQ(marker.bobSpeed, -1.1f);

    g_DrawQueue.clear();
    marker.Draw();
    EXPECT_TRUE(g_DrawQueue.empty());
}

} // namespace
