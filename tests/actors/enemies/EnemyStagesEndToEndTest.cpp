// The enemies' demo stages played headless from their entry by their recorded input: the turret
// stage (the bomb opening the pocket, the up beam's lift, the flame shot at the lantern, the
// floor shots dodged, and a heroine who stands still shot down by the aimed turret), the rabbit
// stage (the warning and the dash under the walkway) and the spawner stage (both houses opening
// into needles, the apprentice's flame shot, the silent apprentice).
#include "actors/DemoStageRun.hpp"

#include "actors/enemies/EnemyBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "world/ObjectFactory.hpp"

#include <algorithm>

namespace {

class EnemyStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    static int Heard(eSePlayer player)
    {
        const auto& audio = static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
        return audio.PlayCount(kSePlayerFiles[static_cast<std::size_t>(player)]);
    }

    // Every frame until the Goal state (true) or `limit` frames (false), with a look at the
    // world after each frame.
    bool RunToGoal(int limit, const std::function<void()>& each)
    {
        return RunUntil(
            [&] {
                each();
                return g_StageScene.State == StageSceneState::Goal;
            },
            limit);
    }

    static bool AnyBulletOfPattern(int pattern)
    {
        const auto& pool = g_CharacterManager.enemyBullets;
        return std::any_of(pool.begin(), pool.end(), [pattern](const auto& b) { return b->active && b->variant == pattern; });
    }
};

// ---- 3-6 turrets ------------------------------------------------------------------------------------

TEST_F(EnemyStagesEndToEndTest, TurretStageRouteBlastsTheBlockRidesTheBeamAndLightsTheLantern)
{
    ASSERT_TRUE(Begin(3, 6));
    cEnemyObjectBase* block = FirstOfKind(74);
    cEnemyObjectBase* bomb = FirstOfKind(408);
    cEnemyObjectBase* lantern = FirstOfKind(235);
    ASSERT_TRUE(block && bomb && lantern);
    bool blockTagged = false;
    bool lanternTagged = false;
    bool flameShot = false;
    float highest = 1000.0f;
    // Up to the ledge's moon: the lift happens on the way.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The blast's tag reaches the block's own update (it stays until the next reset).
            blockTagged = blockTagged || block->touchedTag == 9 || block->removed;
            lanternTagged = lanternTagged || lantern->touchedTag == 4 || lantern->phase == 1;
            flameShot = flameShot || AnyBulletOfPattern(41);
            if (cPlayerObj.x > 224.0f && cPlayerObj.x < 256.0f)
                highest = std::min(highest, cPlayerObj.y);
            return g_StageScene.MoonsCollected == 2;
        },
        460));
    EXPECT_EQ(bomb->removed, 1);
    EXPECT_EQ(bomb->phase, 1);
    EXPECT_TRUE(blockTagged);
    EXPECT_TRUE(flameShot);
    EXPECT_TRUE(lanternTagged);
    // The beam carried her from the floor (y 436) to the ceiling, far above a jump's reach.
    EXPECT_LT(highest, 60.0f);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

TEST_F(EnemyStagesEndToEndTest, TurretStageClearsByItsRoute)
{
    if (!CurrentObjectCreator("BrakeBlock"))
        GTEST_SKIP() << "the route runs through the breakable block, whose class is not in this build";
    ASSERT_TRUE(Begin(3, 6));
    int floorShots = 0;
    ASSERT_TRUE(RunToGoal(7200, [&] { floorShots += AnyBulletOfPattern(36) ? 1 : 0; }));
    EXPECT_EQ(FirstOfKind(74)->removed, 1);
    EXPECT_EQ(g_StageScene.MoonsCollected, 3);
    EXPECT_GT(floorShots, 0);
    EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
}

TEST_F(EnemyStagesEndToEndTest, TurretStageStandingStillIsShotByTheAimedTurret)
{
    ASSERT_TRUE(Begin(3, 6));
    // In place of the route: past the first moon, then standing there.
    toolkit::ReplayDocument stand;
    std::string error;
    ASSERT_TRUE(toolkit::CompileReplayScript("10 -\n70 -\n40 right\n", "stand", stand, error)) << error;
    for (std::size_t k = 0; k < stand.channels.size() && k < ReplayData::Channels.size(); ++k)
        for (std::size_t f = 0; f < ReplayData::Channels[k].size(); ++f)
            ReplayData::Channels[k][f] = f < stand.channels[k].size() ? static_cast<std::int32_t>(stand.channels[k][f]) : 0;
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Miss; }, 400));
    // The aimed turret's first shot, from the corner above her: the miss with its 30-frame
    // hit-stop; a turret's bullet carries no name.
    EXPECT_EQ(g_StageScene.HitStopTimer, 30);
    EXPECT_EQ(cPlayerObj.hp, 0);
    EXPECT_TRUE(g_SaveData.LastDamageText.empty());
    EXPECT_GT(ReplayData::FrameIndex, 120);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
}

// ---- 3-7 rabbits ------------------------------------------------------------------------------------

TEST_F(EnemyStagesEndToEndTest, RabbitStageClearsWhileTheRabbitsWarnAndDash)
{
    ASSERT_TRUE(Begin(3, 7));
    cEnemyObjectBase* walker = FirstOfKind(1);
    cEnemyObjectBase* chaser = FirstOfKind(2);
    ASSERT_TRUE(walker && chaser && FirstOfKind(3));
    const int warnings = Heard(eSePlayer::MoveAttackPrepare);
    const int dashes = Heard(eSePlayer::MoveAttack);
    bool dashed = false;
    bool chaserWarned = false;
    ASSERT_TRUE(RunToGoal(7200, [&] {
        dashed = dashed || walker->phase == 2 || chaser->phase == 2;
        chaserWarned = chaserWarned || chaser->phase == 1;
    }));
    EXPECT_TRUE(dashed);
    EXPECT_TRUE(chaserWarned);
    EXPECT_GT(Heard(eSePlayer::MoveAttackPrepare), warnings);
    EXPECT_GT(Heard(eSePlayer::MoveAttack), dashes);
    // A rabbit still harms after its dash.
    EXPECT_EQ(walker->charging, 1);
    EXPECT_EQ(chaser->charging, 1);
    EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
}

// ---- 3-9 houses and apprentices ----------------------------------------------------------------------

TEST_F(EnemyStagesEndToEndTest, SpawnerStageClearsAfterTheHousesReleaseTheirNeedles)
{
    ASSERT_TRUE(Begin(3, 9));
    ASSERT_EQ(CountOfKind(93), 2);
    const int released = Heard(eSePlayer::EnemyCreate);
    // Sound 29 is one of three players, picked at random.
    const auto castSounds = [] {
        return Heard(eSePlayer::MagicFire) + Heard(eSePlayer::ThroughAppearBlockHit) + Heard(eSePlayer::DecoiWarp);
    };
    const int casts = castSounds();
    bool flameShot = false;
    ASSERT_TRUE(RunToGoal(7200, [&] { flameShot = flameShot || AnyBulletOfPattern(41); }));
    for (const auto& o : g_CharacterManager.objects)
        if (o->kind == 93) {
            EXPECT_EQ(o->removed, 1);
        }
    EXPECT_EQ(CountOfKind(37), 2);
    EXPECT_TRUE(flameShot);
    EXPECT_GE(Heard(eSePlayer::EnemyCreate), released + 1);
    EXPECT_GT(castSounds(), casts);
    EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
}

} // namespace
