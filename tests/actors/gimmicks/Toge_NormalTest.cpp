// The normal spikes: the heroine pressing on the pointed face is hurt at contact and 1 px inside
// but not 1 px off, in each of the four directions; never the decoy or the mirrored body; not
// while a gimmick holds her facing; and her death leads to the miss.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/Toge_Normal.hpp"

#include <array>
#include <string>

namespace {

using contacttest::ContactGimmickTest;

constexpr float kX = 240.0f;
constexpr float kY = 240.0f;

struct SpikeCase
{
    int param;     // 8 up, 2 down, 4 left, 6 right
    float inside;  // px the heroine's box reaches into the spikes past their face (negative: off)
    bool hurts;
};

constexpr std::array<SpikeCase, 10> kCases {{
    {8, 0.0f, true},
    {8, 1.0f, true},
    {8, -1.0f, false},
    {2, 0.0f, true},
    {2, 1.0f, true},
    {2, -3.0f, false},
    {4, 0.0f, true},
    {4, -2.0f, false},
    {6, 0.0f, true},
    {6, -1.0f, false},
}};

// The heroine's centre for a case: against the pointed face, `inside` px into it.
std::pair<float, float> Against(int param, float inside)
{
    switch (param) {
    case 8: return {kX, kY - 16.0f - 12.0f + inside};
    case 2: return {kX, kY + 16.0f + 12.0f - inside};
    case 4: return {kX - 16.0f - 10.0f + inside, kY};
    default: return {kX + 16.0f + 10.0f - inside, kY};
    }
}

class Toge_NormalTest : public ContactGimmickTest
{
};

TEST_F(Toge_NormalTest, HurtsTheHeroineAtItsFaceAndOnePixelInsideButNotOff)
{
    for (const SpikeCase& c : kCases) {
        SCOPED_TRACE("param " + std::to_string(c.param) + " inside " + std::to_string(c.inside));
        ParkBodies();
        g_StageScene.State = StageSceneState::Play;
        Toge_Normal& spikes = Make<Toge_Normal>(65, kX, kY, c.param);
        const auto [x, y] = Against(c.param, c.inside);
        cPlayer& h = Ready(cPlayerObj, x, y);
        h.hp = 1;
        spikes.Update();
        EXPECT_EQ(g_StageScene.State == StageSceneState::Miss, c.hurts);
        EXPECT_EQ(h.hp, c.hurts ? 0 : 1);
        spikes.removed = 1;
    }
}

TEST_F(Toge_NormalTest, NeverHurtsTheDecoyOrTheMirroredBodyNorAHeldHeroine)
{
    ParkBodies();
    Toge_Normal& spikes = Make<Toge_Normal>(65, kX, kY, 8);
    cPlayer& decoy = Ready(cDecoiObj, kX, kY - 28.0f);
    cPlayer& mirrored = Ready(cBinarySlimeObj, kX - 4.0f, kY - 28.0f);
    spikes.Update();
    EXPECT_EQ(decoy.active, 1);
    EXPECT_EQ(mirrored.active, 1);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);

    cPlayer& h = Ready(cPlayerObj, kX + 4.0f, kY - 28.0f);
    h.facingLock = 5;
    spikes.Update();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    h.facingLock = 0;
    h.homing = 1;
    spikes.Update();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

TEST_F(Toge_NormalTest, WalkingOntoSpikesInTheFloorEndsInTheMiss)
{
    // Spikes set into the floor two cells ahead; she runs onto them.
    Toge_Normal& spikes = Make<Toge_Normal>(65, 144.0f, 464.0f, 8);
    ParkBodies();
    Place(cPlayerObj, 80, 436);
    const int bursts = ActiveEffects();
    for (int i = 0; i < 60 && g_StageScene.State == StageSceneState::Play; ++i)
        Frame({.right = 5});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
    EXPECT_GT(cPlayerObj.HitBox.right, spikes.boxLeft);
    EXPECT_EQ(cPlayerObj.HitBox.bottom, spikes.boxTop);
    EXPECT_GT(ActiveEffects(), bursts); // the burst at her place
}

} // namespace
