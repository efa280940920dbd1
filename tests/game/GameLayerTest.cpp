// The game layer's wiring into the application core: the hooks it fills, and the reset that
// brings every game-layer global back to its program-start value.
#include "world/WorldFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/AppGlobals.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"
#include "game/GameState.hpp"
#include "scenes/Achievements.hpp"
#include "scenes/MenuHost.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cExtraMenu.hpp"
#include "scenes/RecordScreen.hpp"
#include "world/cStageCamera.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/cTitleScene.hpp"
#include "talk/ADVManager.hpp"
#include "world/ObjectFactory.hpp"

namespace {

class GameLayerTest : public worldtest::WorldFixture
{
};

TEST_F(GameLayerTest, WiringFillsThePoolAndResetHooks)
{
    // Clearing the hook table first means each check below can pass only if WireGameHooks filled
    // that hook, not if an earlier test left one set.
    g_GameHooks = GameHooks {};
    WireGameHooks();
    EXPECT_TRUE(g_GameHooks.buildObjectPools);
    EXPECT_TRUE(g_GameHooks.deleteEffectPool);
    EXPECT_TRUE(g_GameHooks.resetGameState);
    EXPECT_TRUE(g_GameHooks.saveAchievementFile);
    // Pointers to the five title and stage-select hooks let one loop check that each is set.
    for (const auto* hook : {&g_GameHooks.loadTitleAssets, &g_GameHooks.updateTitle, &g_GameHooks.updateStageSelect,
                             &g_GameHooks.returnToTitle, &g_GameHooks.finishTitleLoadList})
        EXPECT_TRUE(*hook);

    // Starting from a reset game state means the pool sizes checked below come from the build hook
    // alone, not from anything the fixture or an earlier test left.
    ResetGameState();
    g_GameHooks.buildObjectPools();
    // Building the pools fills coins to 501 entries. Deleting the effect pool then empties only
    // the effects, so enemy bullets keep their built size of 601.
    EXPECT_EQ(g_CharacterManager.coins.size(), 501u);
    g_GameHooks.deleteEffectPool();
    EXPECT_TRUE(g_CharacterManager.effects.empty());
    EXPECT_EQ(g_CharacterManager.enemyBullets.size(), 601u);
}

TEST_F(GameLayerTest, WiringRunsTheStageResetsTheHeroineAndLinksTheSave)
{
    g_GameHooks = GameHooks {};
    // Empty save links mean the stage-scene getters and setters used below can only be the ones
    // WireGameHooks installed. They are emptied again at the end so later tests hold no links into
    // these globals.
    SaveData::Links = {};
    WireGameHooks();
    ASSERT_TRUE(g_GameHooks.updateStage);
    ASSERT_TRUE(g_GameHooks.resetPlayer);
    ASSERT_TRUE(g_GameHooks.finishStageLoadLists);

    // The main loop's stage pass is the stage scene's frame.
    g_GameScene = eGameScene::Stage;
    // StateFrames goes from 5 to 6, so one updateStage call runs exactly one stage-scene frame.
    g_StageScene.StateFrames = 5;
    g_GameHooks.updateStage();
    EXPECT_EQ(g_StageScene.StateFrames, 6);

    cPlayerObj.vx = 4.0f;
    cPlayerObj.hp = 0;
    // vx drops from 4 to 0 while hp stays 0, so resetPlayer clears motion without restoring
    // health.
    g_GameHooks.resetPlayer();
    EXPECT_EQ(cPlayerObj.vx, 0.0f);
    EXPECT_EQ(cPlayerObj.hp, 0); // a reset, not a refill

    // Loading hands the stage its slot's numbers; saving outside the title stores the stage's;
    // a new slot refills and resets the heroine.
    SaveData::Links.setStageSceneStage(3, 7);
    // The setter link writes World 3 and Stage 7 straight into the stage scene's fields, and the
    // getter reads the same pair back out.
    EXPECT_EQ(g_StageScene.World, 3);
    EXPECT_EQ(g_StageScene.Stage, 7);
    int world = 0;
    int stage = 0;
    SaveData::Links.getStageSceneStage(world, stage);
    EXPECT_EQ(world, 3);
    EXPECT_EQ(stage, 7);
    cPlayerObj.vy = 2.0f;
    // NewSlot reaches the heroine through the save links: hp goes from 0 to 1 and vy from 2 to 0,
    // so a new slot both refills and resets, unlike resetPlayer.
    g_SaveData.NewSlot();
    EXPECT_EQ(cPlayerObj.hp, 1);
    EXPECT_EQ(cPlayerObj.vy, 0.0f);
    SaveData::Links = {};
}

TEST_F(GameLayerTest, WiringLoadsTheKeyMapAndRunsTheSettingsScenes)
{
    g_GameHooks = GameHooks {};
    WireGameHooks();
    ASSERT_TRUE(g_GameHooks.loadKeyConfig);
    ASSERT_TRUE(g_GameHooks.updateSettings);
    ASSERT_TRUE(g_GameHooks.updateKeyConfig);

    // Start-up's key-map step reads KeyMap.json from the save folder and makes the talk manager.
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", R"({"Player0":{"13_KEY_UP":17,"14_KEY_DOWN":208,)"
                                                   R"("15_KEY_RIGHT":205,"16_KEY_LEFT":203,"17_KEY_DECIDE":44,)"
                                                   R"("18_KEY_CANCEL":45}})"));
    // Pointing the save folder at the fixture's folder lets loadKeyConfig find the KeyMap.json
    // just written there.
    g_SaveFolder = Folder() / "save/";
    // Zeroing the first key first shows that the 17 seen afterwards came from the file's
    // "13_KEY_UP" entry.
    Brimel::Input::KeyboardKeyMap[0][0] = 0;
    // The talk manager must be absent beforehand, so the later non-null check proves loadKeyConfig
    // created it.
    ASSERT_EQ(g_ADVManager, nullptr);
    g_GameHooks.loadKeyConfig();
    EXPECT_EQ(Brimel::Input::KeyboardKeyMap[0][0], 17);
    EXPECT_NE(g_ADVManager, nullptr);

    // The main loop's scenes 1 and 2 are the two screens' updates.
    g_SettingsMenu.Open();
    // With down held for one frame, one update of the settings screen moves its cursor to row 1.
    // HoldDown is not cleared afterwards, so the key-config update below sees the same press.
    g_InputFunc.HoldDown = 1;
    g_GameHooks.updateSettings();
    EXPECT_EQ(g_SettingsMenu.row, 1);
    g_KeyConfigMenu.ResetMenuAnimation();
    g_GameHooks.updateKeyConfig();
    EXPECT_EQ(g_KeyConfigMenu.row, 1);
}

TEST_F(GameLayerTest, ResetApplicationStateResetsEveryGameGlobal)
{
    // Entering a compiled stage fills the object, chip and effect tables, so the reset has to
    // empty them rather than find them already empty.
    WriteStage(1, 1, worldtest::CompileTestStage("9_1.stage"));
    ASSERT_TRUE(EnterStage(1, 1));
    g_CharacterManager.nextObjectId = 99;
    g_CharacterManager.effectLimit = 7;
    // current is pointed into the objects list, which the reset empties; the reset must leave it
    // null.
    g_CharacterManager.current = g_CharacterManager.objects.front().get();
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.StartWaitFrames = 0;
    g_StageScene.HitStopTimer = 5;
    cStageScene::AttractDemo = true;
    g_StageCamera.ScrollX = 64;
    g_StageCamera.LockFrames = 8;
    g_StageCamera.AreaScrollDirection = 4;
    g_StageScene.RotateSteps = 40;
    cStageScene::RotateDistances.left = 9.0f;
    cPlayerObj.hp = 0;
    cPlayerObj.rotationTargetSet = 1;
    cDecoiObj.decoyMode = 4;
    cDecoiObj.active = 1;
    cBinarySlimeObj.x = 1;
    // Removing Kaidan's creator checks that the reset puts a non-null creator back.
    ASSERT_TRUE(SetObjectCreator("Kaidan", nullptr));
    g_StageScene.PauseCursor = 3;
    g_StageScene.TileFadeAlpha[4][5] = 70;
    g_StageScene.RaisePopup(100);
    g_SettingsMenu.row = 2;
    g_KeyConfigMenu.running = true;
    g_KeyConfigMenu.config.SetKey(0, "13_KEY_UP", 17.0);
    std::int32_t titleState = 0;
    // titleState points at a local of this test, so the reset must clear the pointer rather than
    // keep it.
    g_MenuHost.titleState = &titleState;
    g_StageScene.ImageLoadList.FinishWithin(2000);
    g_UnlockedAchievementIds.insert(4);
    AchievementFileEnabled = 1;
    g_TitleScene.State = TitleState::AttractDemo;
    g_TitleScene.AttractDemoIndex = 3;
    g_TitleScene.SoundsCreated = true;
    g_TitleScene.AssetsReady = true;
    g_StageSelectScene.Decided = true;
    g_StageSelectScene.BoardY = -540.0f;
    g_StageScene.OpenWorldLimit = 7;
    g_StageScene.CheckpointReached = true;
    g_DataSelectMenu.rowValues[0] = 2;
    g_DataSelectMenu.slotPanelVelocity = -40.0f;
    g_ExtraMenu.Mode = cExtraMenu::kTalk;
    g_ExtraMenu.SoundTestId = 12;
    g_RecordScreen.Page = 1;
    g_RecordScreen.LargestScroll = 5;
    g_StageScene.DebugWorld = 4;
    g_StageScene.DebugCursorRow = 7;

    // Every value set above differs from its start value. Some checks below read fields never set
    // here, such as the player's x of 200, the decoy's hp of 10 and the slime's kind, so they
    // expect fixed start values rather than whatever the stage left.
    ResetApplicationState();

    EXPECT_TRUE(g_UnlockedAchievementIds.empty());
    EXPECT_EQ(AchievementFileEnabled, 0);

    const CharacterManager& m = g_CharacterManager;
    EXPECT_TRUE(m.objects.empty());
    EXPECT_TRUE(m.chips.empty());
    EXPECT_TRUE(m.effects.empty());
    EXPECT_TRUE(m.coins.empty());
    EXPECT_EQ(m.current, nullptr);
    EXPECT_EQ(m.nextObjectId, 0u);
    // effectLimit returns from 7 to 2400 and nextObjectId from 99 to 0.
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
    EXPECT_EQ(g_StageCamera.AreaScrollDirection, 0);
    EXPECT_EQ(g_StageScene.RotateSteps, 0);
    EXPECT_EQ(cStageScene::RotateDistances.left, 0.0f);
    // hp goes from 0 to 1: unlike resetPlayer, the full reset restores health.
    EXPECT_EQ(cPlayerObj.hp, 1);
    EXPECT_EQ(cPlayerObj.rotationTargetSet, 0);
    EXPECT_EQ(cDecoiObj.decoyMode, 0);
    EXPECT_EQ(cPlayerObj.x, 200.0f);
    EXPECT_EQ(cPlayerObj.HitBox.top, 68.0f);
    EXPECT_EQ(cDecoiObj.active, 0);
    EXPECT_EQ(cDecoiObj.hp, 10);
    EXPECT_EQ(cDecoiObj.jumpPower, 12.0f);
    EXPECT_EQ(cBinarySlimeObj.x, 200.0f);
    EXPECT_EQ(cBinarySlimeObj.active, 1);
    EXPECT_EQ(cBinarySlimeObj.kind, CharacterKind::MirroredBody);
    EXPECT_NE(CurrentObjectCreator("Kaidan"), nullptr);
    EXPECT_EQ(g_StageScene.PauseCursor, 0);
    EXPECT_EQ(g_StageScene.TileFadeAlpha[4][5], 0);
    EXPECT_FALSE(g_StageScene.Popup.shown);
    EXPECT_EQ(g_SettingsMenu.row, 0);
    EXPECT_FALSE(g_KeyConfigMenu.running);
    // The key set to 17 reads back as 0, so the reset clears the key-config screen's own copy of
    // the map.
    EXPECT_EQ(g_KeyConfigMenu.config.GetKey(0, "13_KEY_UP"), 0.0);
    EXPECT_EQ(g_MenuHost.titleState, nullptr);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_TitleScene.AttractDemoIndex, 0);
    EXPECT_FALSE(g_TitleScene.SoundsCreated);
    EXPECT_FALSE(g_TitleScene.AssetsReady);
    EXPECT_FALSE(g_StageSelectScene.Decided);
    EXPECT_EQ(g_StageSelectScene.BoardY, 0.0f);
    // OpenWorldLimit starts at 1, not 0, so the reset brings 7 back to 1.
    EXPECT_EQ(g_StageScene.OpenWorldLimit, 1);
    EXPECT_FALSE(g_StageScene.CheckpointReached);
    EXPECT_EQ(g_DataSelectMenu.rowValues[0], 0);
    EXPECT_EQ(g_DataSelectMenu.slotPanelVelocity, 0.0f);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kTopMenu);
    EXPECT_EQ(g_ExtraMenu.SoundTestId, 0);
    EXPECT_EQ(g_RecordScreen.Page, 0);
    EXPECT_EQ(g_RecordScreen.LargestScroll, 0);
    EXPECT_EQ(g_StageScene.DebugWorld, 0);
    EXPECT_EQ(g_StageScene.DebugCursorRow, 0);
}

} // namespace
