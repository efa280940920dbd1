// The demo stages of the contact gimmicks, each played headless from its entry by its recorded
// input to the clear, with every gimmick checked as it acts: 1-4's springs throwing the heroine in
// three directions and two spike balls behind the walls in all four; 1-5's spikes and spike
// balls passed unharmed, and the same route without its first jump ending in the miss; 1-6's
// saws cutting the wall and breaking each other, and the locked saw riding the scroll; 2-3's
// appear switches stacking their time and the hide switch opening its wall; 2-4's hold switch
// held by the decoy and the three colours; 2-5's belts both ways, the ice and four arrow panels.
#include "actors/DemoStageRun.hpp"

#include "actors/gimmicks/OnCharacterChangeSwitch.hpp"
#include "actors/gimmicks/TimedBlockSwitch.hpp"
#include "app/cSEManager.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<float, float>;

class ContactGimmickStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }

    // RunUntil with a watcher that sees every frame (objects behind the walls act all along).
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (m_Watch)
                m_Watch();
            if (done())
                return true;
        }
        return false;
    }

    std::function<void()> m_Watch;

    int Plays(eSePlayer player) { return Audio().PlayCount(kSePlayerFiles[static_cast<std::size_t>(player)]); }

    // The clear: the Goal state on the frame the last moon is taken, inside the recorded input,
    // with the heroine never missed on the way.
    void ExpectClearedWithin(int frames)
    {
        bool missed = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                missed = missed || g_StageScene.State == StageSceneState::Miss;
                return g_StageScene.State == StageSceneState::Goal || missed;
            },
            frames));
        EXPECT_FALSE(missed);
        EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount);
        EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
    }

    static cEnemyObjectBase* ObjectAt(int kind, float x, float y)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind && o->x == x && o->y == y)
                return o.get();
        return nullptr;
    }

    static bool ChipAt(float x, float y)
    {
        for (const auto& c : g_CharacterManager.chips)
            if (c->x == x && c->y == y)
                return true;
        return false;
    }

    static std::vector<cEnemyObjectBase*> AllOfKind(int kind)
    {
        std::vector<cEnemyObjectBase*> out;
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind)
                out.push_back(o.get());
        return out;
    }
};

// Cell (column, row) centre in map pixels.
constexpr float Cell(int n) { return static_cast<float>(n * 32 + 16); }

// ---- 1-4 springs -----------------------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, SpringsStageThrowsTheHeroineThreeWaysAndTheBallsAllFour)
{
    ASSERT_TRUE(Begin(1, 4));
    cPlayer& h = cPlayerObj;
    cEnemyObjectBase* floorSpring = ObjectAt(61, Cell(7), Cell(14));
    cEnemyObjectBase* wallRight = ObjectAt(61, Cell(0), Cell(8));
    cEnemyObjectBase* wallLeft = ObjectAt(61, Cell(11), Cell(13));
    cEnemyObjectBase* channelBall = ObjectAt(37, Cell(7), Cell(1));
    cEnemyObjectBase* shaftBall = ObjectAt(37, Cell(13), Cell(7));
    ASSERT_TRUE(floorSpring && wallRight && wallLeft && channelBall && shaftBall);
    const int springSounds = Plays(eSePlayer::Bane);
    // The ball in the shaft: thrown up by the floor spring (0.6 of its speed, replacing the speed
    // its fall had), pushed back down by the ceiling spring (0.8 of its speed).
    bool up = false;
    bool down = false;
    float before = shaftBall->fallSpeed;
    m_Watch = [&] {
        up = up || (before > 0.0f && shaftBall->fallSpeed == -(20.0f * 0.6f));
        down = down || (before < 0.0f && shaftBall->fallSpeed == 6.0f * 0.8f);
        before = shaftBall->fallSpeed;
    };

    // Over the spring in the floor: thrown straight up at its speed, squashed, its bounce shown.
    ASSERT_TRUE(RunUntil([&] { return h.vy < -15.0f; }, 100));
    EXPECT_EQ(h.vy, -21.0f);
    EXPECT_EQ(h.springFlag, 1);
    EXPECT_EQ(floorSpring->variant, 10);
    EXPECT_GT(Plays(eSePlayer::Bane), springSounds);
    // Steering onto the ledge and its moon.
    ASSERT_TRUE(RunUntil([&] { return h.onGround == 1 && h.y < 300.0f; }, 60));
    EXPECT_EQ(h.y, Cell(9) - 28.0f);

    // Into the spring in the left wall: thrown right at its speed, held off the input.
    ASSERT_TRUE(RunUntil([&] { return h.vx > 3.0f; }, 120));
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);
    EXPECT_EQ(h.vx, 6.0f);
    EXPECT_EQ(h.launchFlag, 1);
    EXPECT_EQ(h.HitBox.left, wallRight->boxRight);
    EXPECT_EQ(wallRight->variant, 10);

    // Through the hanging moon, along the floor into the spring in the right wall: back left.
    ASSERT_TRUE(RunUntil([&] { return h.vx < -3.0f; }, 120));
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);
    EXPECT_EQ(h.vx, -10.0f);
    EXPECT_EQ(wallLeft->variant, 10);

    // Over the floor spring once more: up and left at once, under the ledge to the last moon.
    ASSERT_TRUE(RunUntil([&] { return h.vy < -15.0f; }, 40));
    EXPECT_LT(h.vx, -9.0f);
    ExpectClearedWithin(40);

    // Behind the walls the balls were thrown along the top (0.6 of a sideways launch) and up and
    // down the shaft.
    EXPECT_EQ(std::abs(channelBall->speed), 6.0f * 0.6f);
    EXPECT_TRUE(up);
    EXPECT_TRUE(down);
}

// ---- 1-5 spikes and spike balls ---------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, SpikesStageIsPassedUnharmedAndTheRollingBallTurns)
{
    ASSERT_TRUE(Begin(1, 5));
    cPlayer& h = cPlayerObj;
    cEnemyObjectBase* ball = FirstOfKind(37);
    ASSERT_NE(ball, nullptr);
    const float ballStartX = ball->x;

    // Over the floor spikes (a moon), under the hanging ball (a moon), up to the upper floor.
    ASSERT_TRUE(RunUntil([&] { return h.onGround == 1 && h.y < 300.0f; }, 300));
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    // The rolling ball has turned at the low wall and at the room's wall by now.
    EXPECT_NE(ball->x, ballStartX);
    ExpectClearedWithin(300);
    EXPECT_LT(h.x, Cell(4));
}

TEST_F(ContactGimmickStagesEndToEndTest, SpikesStageWithoutTheFirstJumpEndsInTheMiss)
{
    ASSERT_TRUE(Begin(1, 5));
    // The route's jumps taken out (channel 7 is jump): she walks onto the spikes in the floor.
    ReplayData::Channels[7].fill(0);
    cPlayer& h = cPlayerObj;
    const cEnemyObjectBase* spikes = ObjectAt(64, Cell(4), Cell(13));
    ASSERT_NE(spikes, nullptr);
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Miss; }, 100));
    EXPECT_EQ(h.HitBox.bottom, spikes->boxTop);
    EXPECT_GT(h.HitBox.right, spikes->boxLeft);
    EXPECT_EQ(g_StageScene.MoonsCollected, 0);
}

// ---- 1-6 saws --------------------------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, SawsStageCutsTheWallBreaksTheSawsAndTheLockedSawRidesTheScroll)
{
    ASSERT_TRUE(Begin(1, 6));
    std::vector<cEnemyObjectBase*> saws = AllOfKind(142);
    cEnemyObjectBase* locked = FirstOfKind(143);
    ASSERT_EQ(saws.size(), 2u);
    ASSERT_NE(locked, nullptr);
    const int cuts = Audio().PlayCount(kSePlayerFiles[static_cast<std::size_t>(eSePlayer::FloorBrake)]);
    for (int row = 8; row <= 11; ++row)
        EXPECT_TRUE(ChipAt(Cell(9), Cell(row))) << row;
    EXPECT_TRUE(ChipAt(Cell(9), Cell(14)));

    // Both wait out their delay, then run toward each other and break each other.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(saws[0]->y, Cell(1));
    ASSERT_TRUE(RunUntil([&] { return saws[0]->removed == 1; }, 200));
    EXPECT_EQ(saws[1]->removed, 1);
    EXPECT_LE(saws[1]->y - saws[0]->y, 60.0f + 3.0f * 2.0f);
    EXPECT_GT(Audio().PlayCount(kSePlayerFiles[static_cast<std::size_t>(eSePlayer::FloorBrake)]), cuts);
    // The wall is gone, and round the lower saw the top of the floor; the floor's second row stays.
    Frame();
    for (int row = 8; row <= 13; ++row)
        EXPECT_FALSE(ChipAt(Cell(9), Cell(row))) << row;
    EXPECT_FALSE(ChipAt(Cell(8), Cell(13)));
    EXPECT_TRUE(ChipAt(Cell(9), Cell(14)));

    // The scroll switch: the locked saw keeps its place in the view while it moves, cutting the
    // first stones of the shelf, and rests when the view stops.
    const float sawScreenX = locked->x - g_StageCamera.ScrollX;
    ASSERT_TRUE(RunUntil([] { return g_StageCamera.VelocityX > 0.0f; }, 300));
    Frame();
    Frame();
    EXPECT_EQ(locked->param, 0);
    EXPECT_EQ(locked->speed, 4.0f);
    ASSERT_TRUE(RunUntil([] { return g_StageCamera.VelocityX == 0.0f && g_StageCamera.ScrollX >= 480.0f; }, 200));
    Frame();
    Frame();
    EXPECT_EQ(g_StageCamera.ScrollX, 480.0f);
    EXPECT_EQ(locked->param, 2);
    EXPECT_EQ(locked->speed, 0.0f);
    const float restX = locked->x;
    EXPECT_NEAR(locked->x - g_StageCamera.ScrollX, sawScreenX, 8.0f);
    EXPECT_FALSE(ChipAt(Cell(15), Cell(2)));
    EXPECT_TRUE(ChipAt(Cell(20), Cell(2)));
    ExpectClearedWithin(200);
    EXPECT_EQ(locked->x, restX);
    EXPECT_EQ(locked->removed, 0);
}

// ---- 2-3 timed switches ---------------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, TimedSwitchStageStacksTheTimeAndOpensTheHiddenWall)
{
    ASSERT_TRUE(Begin(2, 3));
    cStageScene& scene = g_StageScene;
    auto* first = dynamic_cast<TimedBlockSwitch*>(ObjectAt(127, Cell(4), Cell(13)));
    auto* second = dynamic_cast<TimedBlockSwitch*>(ObjectAt(127, Cell(8), Cell(13)));
    auto* hide = dynamic_cast<TimedBlockSwitch*>(FirstOfKind(128));
    std::vector<cEnemyObjectBase*> steps = AllOfKind(129);
    std::vector<cEnemyObjectBase*> wall = AllOfKind(130);
    ASSERT_TRUE(first && second && hide);
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_EQ(wall.size(), 5u);
    Frame();
    for (const cEnemyObjectBase* s : steps)
        EXPECT_EQ(s->blockKind, 0);
    const int countOns = Plays(eSePlayer::SwitchCountOn);

    // The first switch: its time from p4 (less the frame's count-down), the steps solid.
    ASSERT_TRUE(RunUntil([&] { return first->pressed == 1; }, 100));
    EXPECT_EQ(scene.AppearTimer, 110 - 1);
    Frame();
    for (const cEnemyObjectBase* s : steps)
        EXPECT_EQ(s->blockKind, 2);
    EXPECT_EQ(Plays(eSePlayer::SwitchCountOn), countOns + 1);

    // The second adds its time to what is left; the first stays pressed.
    int left = scene.AppearTimer;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (second->pressed == 1)
                return true;
            left = scene.AppearTimer;
            return false;
        },
        100));
    EXPECT_EQ(scene.AppearTimer, left + 110 - 1);
    EXPECT_GT(left, 0);
    EXPECT_EQ(first->pressed, 1);
    const int stacked = scene.AppearTimer;

    // Up the steps onto the shelf and through the hide switch, while both times last.
    ASSERT_TRUE(RunUntil([&] { return hide->pressed == 1; }, 200));
    EXPECT_GT(scene.AppearTimer, 0);
    EXPECT_LT(scene.AppearTimer, stacked);
    EXPECT_EQ(scene.HideTimer, 240 - 1);
    Frame();
    for (const cEnemyObjectBase* w : wall)
        EXPECT_EQ(w->blockKind, 0);
    ExpectClearedWithin(200);
}

// ---- 2-4 hold and colour switches ------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, HoldAndColourStageLeavesTheDecoyOnTheSwitchAndTurnsThreeColours)
{
    ASSERT_TRUE(Begin(2, 4));
    cDecoi& d = cDecoiObj;
    auto* hold = dynamic_cast<OnCharacterChangeSwitch*>(FirstOfKind(116));
    const cEnemyObjectBase* wall = ObjectAt(136, Cell(4), Cell(12));
    const cEnemyObjectBase* step = ObjectAt(136, Cell(6), Cell(12));
    ASSERT_TRUE(hold && wall && step);
    Frame();
    EXPECT_EQ(wall->blockKind, 2);
    EXPECT_EQ(step->blockKind, 0);

    // The decoy dropped on the switch holds it: the wall opens, the step stands, and they stay so
    // after the heroine has walked on.
    ASSERT_TRUE(RunUntil([&] { return d.active == 1 && d.onGround == 1; }, 60));
    EXPECT_EQ(d.HitBox.bottom, hold->boxTop);
    ASSERT_TRUE(RunUntil([] { return cPlayerObj.x > Cell(4); }, 100));
    EXPECT_EQ(hold->param, 1);
    EXPECT_EQ(hold->standing, 1);
    EXPECT_EQ(wall->blockKind, 0);
    EXPECT_EQ(step->blockKind, 2);

    // The three colour switches, each crossed once.
    const std::vector<cEnemyObjectBase*> blocks = AllOfKind(151);
    const auto colourKind = [&](int colour) {
        int solid = -1;
        for (const cEnemyObjectBase* b : blocks)
            if (b->direction == static_cast<float>(colour)) {
                if (solid == -1)
                    solid = b->blockKind;
                else if (solid != b->blockKind)
                    return -2; // mixed: a block of the colour was left behind
            }
        return solid;
    };
    EXPECT_EQ(colourKind(0), 2);
    EXPECT_EQ(colourKind(1), 0);
    EXPECT_EQ(colourKind(2), 2);
    const int switchSounds = Plays(eSePlayer::Switch);
    ASSERT_TRUE(RunUntil([] { return cPlayerObj.x > Cell(13) - 10.0f; }, 200));
    EXPECT_EQ(colourKind(0), 0);
    EXPECT_EQ(colourKind(1), 2);
    EXPECT_EQ(colourKind(2), 0);
    EXPECT_EQ(Plays(eSePlayer::Switch), switchSounds + 3);
    ExpectClearedWithin(200);
    EXPECT_EQ(wall->blockKind, 0); // the decoy still holds the switch
}

// ---- 2-5 belts, ice and arrows -----------------------------------------------------------------------

TEST_F(ContactGimmickStagesEndToEndTest, BeltStageCarriesHoldsBackSlipsAndFourArrowsThrowHerRound)
{
    ASSERT_TRUE(Begin(2, 5));
    cPlayer& h = cPlayerObj;

    // The first belt adds its push to her run; the second takes its push off.
    // (The belt's action sets the push; the screen clamp later in the frame wears it once.)
    ASSERT_TRUE(RunUntil([&] { return h.onConveyor == 1; }, 60));
    Frame();
    EXPECT_FLOAT_EQ(h.pushX, 1.5f - 0.1f);
    ASSERT_TRUE(RunUntil([&] { return h.pushX < 0.0f; }, 100));
    Frame();
    EXPECT_FLOAT_EQ(h.pushX, -1.0f + 0.1f);
    // Off the belt the push wears away by 0.1 a frame.
    ASSERT_TRUE(RunUntil([&] { return h.onConveyor == 0 && h.pushX > -1.0f; }, 100));
    const float worn = h.pushX;
    Frame();
    EXPECT_NEAR(h.pushX, std::min(0.0f, worn + 0.1f), 1e-5f);
    // Slippery footing on the ice.
    ASSERT_TRUE(RunUntil([&] { return h.onSlipperyFloor == 1; }, 100));
    EXPECT_EQ(g_StageScene.MoonsCollected, 1);

    // Four panels, four headings, one throw each; each throw sets her on the panel's centre.
    const int throws = Audio().PlayCount(kSePlayerFiles[static_cast<std::size_t>(eSePlayer::Houki)]);
    const std::vector<std::pair<std::int32_t, Point>> expected {
        {0xC000, {Cell(13), Cell(13)}}, {0x8000, {Cell(13), Cell(4)}}, {0x4000, {Cell(2), Cell(4)}}, {0, {Cell(2), Cell(10)}}};
    for (const auto& [heading, centre] : expected) {
        ASSERT_TRUE(RunUntil(
            [&] { return h.movementMode == 6 && h.slideDirection == heading; }, 200))
            << heading;
        EXPECT_EQ(Point(h.committedX, h.committedY), centre) << heading;
    }
    EXPECT_EQ(Audio().PlayCount(kSePlayerFiles[static_cast<std::size_t>(eSePlayer::Houki)]), throws + 4);
    // The last panel's slide carries her through the last moon.
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Goal; }, 40));
    EXPECT_EQ(g_StageScene.MoonsCollected, 4);
}

} // namespace
