// The game layer's wiring into the application core: the hooks it fills, and the reset that
// brings every game-layer global back to its program-start value.
#include "WorldFixture.hpp"

#include "actors/cBinarySlime.hpp"
#include "actors/cDecoi.hpp"
#include "actors/cPlayer.hpp"
#include "world/ObjectFactory.hpp"
#include "scenes/cStageCamera.hpp"

namespace {

class GameLayerTest : public worldtest::WorldFixture
{
};

// Hooks are cleared first, so what is set afterwards comes only from WireGameHooks; updateTitle
// still being empty shows the wiring fills the game layer's hooks and no others.
TEST_F(GameLayerTest, WiringFillsThePoolAndResetHooks)
{
    g_GameHooks = GameHooks {};
    WireGameHooks();
    EXPECT_TRUE(g_GameHooks.buildObjectPools);
    EXPECT_TRUE(g_GameHooks.deleteEffectPool);
    EXPECT_TRUE(g_GameHooks.resetGameState);
    EXPECT_FALSE(g_GameHooks.updateTitle); // other layers' hooks are left alone

    // From program-start state, the pool hook builds 501 coin records; the delete hook then
    // empties only the effect pool, leaving the 601 enemy bullets in place.
    g_CharacterManager.ResetToProgramStart();
    g_GameHooks.buildObjectPools();
    EXPECT_EQ(g_CharacterManager.coins.size(), 501u);
    g_GameHooks.deleteEffectPool();
    EXPECT_TRUE(g_CharacterManager.effects.empty());
    EXPECT_EQ(g_CharacterManager.enemyBullets.size(), 601u);
}

TEST_F(GameLayerTest, ResetApplicationStateResetsEveryGameGlobal)
{
    // Entering a compiled stage fills the object, chip and effect lists and the stage grid, so the
    // reset has real contents to clear.
    WriteStage(1, 1, worldtest::CompileTestStage("9_1.stage"));
    ASSERT_TRUE(EnterStage(1, 1));
    // Each assignment below moves one global off its start value, so the matching expectation can
    // only pass if ResetApplicationState rewrites it; clearing the Kaidan creator checks that the
    // reset puts the factory entries back.
    g_CharacterManager.nextObjectId = 99;
    g_CharacterManager.effectLimit = 7;
    g_CharacterManager.current = g_CharacterManager.objects.front().get();
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.StartWaitFrames = 0;
    g_StageScene.HitStopTimer = 5;
    cStageScene::AttractDemo = true;
    g_StageCamera.ScrollX = 64;
    g_StageCamera.LockFrames = 8;
    cPlayerObj.hp = 0;
    cDecoiObj.active = 1;
    cBinarySlimeObj.x = 1;
    SetObjectCreator(ObjectClass::Kaidan, nullptr);
    // Lets the stage's queued image loads run before the reset, which is then expected to leave
    // the list empty.
    g_StageScene.ImageLoadList.FinishWithin(2000);

    ResetApplicationState();

    const CharacterManager& m = g_CharacterManager;
    EXPECT_TRUE(m.objects.empty());
    EXPECT_TRUE(m.chips.empty());
    EXPECT_TRUE(m.effects.empty());
    EXPECT_TRUE(m.coins.empty());
    EXPECT_EQ(m.current, nullptr);
    EXPECT_EQ(m.nextObjectId, 0u);
    // The start values are fixed numbers: 2400 effect records, 180 wait frames, the heroine at x
    // 200 with 1 hit point.
    EXPECT_EQ(m.effectLimit, 2400);
    EXPECT_EQ(g_StageWorld.columns, 0);
    EXPECT_EQ(g_StageWorld.loopRight, 0.0f);
    EXPECT_EQ(g_StageWorld.GridCell(0, 0), 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(g_StageScene.StartWaitFrames, 180);
    EXPECT_EQ(g_StageScene.HitStopTimer, 0);
    EXPECT_EQ(g_StageScene.World, 0);
    EXPECT_TRUE(g_StageScene.ImageLoadList.Empty());
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    EXPECT_EQ(g_StageCamera.LockFrames, 0);
    EXPECT_EQ(cPlayerObj.hp, 1);
    EXPECT_EQ(cPlayerObj.x, 200.0f);
    EXPECT_EQ(cPlayerObj.HitBox.top, 68.0f);
    EXPECT_EQ(cDecoiObj.active, 0);
    EXPECT_EQ(cDecoiObj.hp, 10);
    EXPECT_EQ(cDecoiObj.jumpPower, 12.0f);
    EXPECT_EQ(cBinarySlimeObj.x, 200.0f);
    EXPECT_EQ(cBinarySlimeObj.active, 1);
    EXPECT_EQ(cBinarySlimeObj.kind, CharacterKind::MirroredBody);
    EXPECT_NE(CurrentObjectCreator(ObjectClass::Kaidan), nullptr);
}

} // namespace
