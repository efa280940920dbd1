/*
 * Connects the game layer to the application core by filling function slots. WireGameHooks stores
 * function pointers and capture-less lambdas in g_GameHooks that forward to the scenes, menus and
 * actors held in g_GameState. It passes the same hook table to InstallTalkHooks and sets the
 * callbacks that SaveData and GlobalSaveData call back into the game. BuildObjectPools fills the
 * world's pools. ResetGameProgram returns every layer to program start and sets this layer's hooks
 * last.
 */
#include "game/GameLayer.hpp"

#include "game/GameState.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "talk/TalkHooks.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectFactory.hpp"
#include "scenes/Achievements.hpp"
#include "world/cStageCamera.hpp"
#include "scenes/MenuHost.hpp"
#include "scenes/RecordScreen.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cEndingScene.hpp"
#include "scenes/cExtraMenu.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/cTitleScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/cStageWorld.hpp"

void WireGameHooks()
{
    // None of these lambdas captures anything. They reach the game through the published
    // references into g_GameState, which stay bound across ResetGameState's rebuild, so a
    // game-state reset alone leaves every hook valid without wiring it again.
    g_GameHooks.buildObjectPools = &BuildObjectPools;
    g_GameHooks.deleteEffectPool = [] { g_CharacterManager.DeleteEffectPool(); };
    g_GameHooks.resetGameState = &ResetGameState;
    g_GameHooks.resetPlayer = [] { cPlayerObj.Reset(); };
    g_GameHooks.updateStage = [] { g_StageScene.Update(); };
    // After loading the title's assets, this also calls ReturnToTitle, so one hook call does both.
    g_GameHooks.loadTitleAssets = [] {
        LoadTitleAssets();
        g_TitleScene.ReturnToTitle();
    };
    g_GameHooks.updateTitle = [] { g_TitleScene.Update(); };
    g_GameHooks.updateStageSelect = [] { g_StageSelectScene.Update(); };
    g_GameHooks.updateEnding = [] { g_EndingScene.Update(); };
    g_GameHooks.returnToTitle = [] { g_TitleScene.ReturnToTitle(); };
    g_GameHooks.finishTitleLoadList = [] { g_TitleScene.FinishLoadLists(); };
    g_GameHooks.loadKeyConfig = [] { g_KeyConfigMenu.LoadKeyConfig(); };
    g_GameHooks.padsStarted = [] { g_KeyConfigMenu.ReapplyAfterPadsStarted(); };
    g_GameHooks.updateSettings = [] { g_SettingsMenu.Update(); };
    g_GameHooks.updateKeyConfig = [] { g_KeyConfigMenu.Update(); };
    g_GameHooks.finishStageLoadLists = [] { g_StageScene.FinishLoadLists(); };
    g_GameHooks.saveAchievementFile = [] { SaveAchievementFile(); };
    // The ending stores the white feed's fields directly rather than through WipeSet.
    g_GameHooks.startEndingWipe = [] {
        g_WipeManager.Pattern = WipePaternNum::LeftFeed_white;
        g_WipeManager.Counter = 0;
        g_WipeManager.WipeX = 0.0f;
        g_WipeManager.WipeY = 0.0f;
        g_WipeManager.Alpha = 255;
    };
    // This runs after the slots above are set, so if InstallTalkHooks writes any of the same
    // slots, its value is the one kept.
    InstallTalkHooks(g_GameHooks);

    SaveData::Links.setStageSceneStage = [](int world, int stage) {
        g_StageScene.World = world;
        g_StageScene.Stage = stage;
    };
    SaveData::Links.getStageSceneStage = [](int& world, int& stage) {
        world = g_StageScene.World;
        stage = g_StageScene.Stage;
    };
    SaveData::Links.resetPlayer = [] {
        cPlayerObj.ResetLife();
        cPlayerObj.Reset();
    };
    // A failed save is shown by the stage's pop-up, in play; a save that succeeds takes back a
    // notice still showing.
    SaveData::Links.afterSave = [](bool written) {
        // On success, only the save-failed notice is withdrawn; a pop-up showing any other index
        // stays as it is.
        StagePopup& popup = g_StageScene.Popup;
        if (!written)
            g_StageScene.RaisePopup(cStageScene::kSaveFailedPopup);
        else if (popup.shown && popup.index == cStageScene::kSaveFailedPopup)
            popup.shown = false;
    };
    GlobalSaveData::Links.setSlotScreenRow = [](int slotCursor) {
        g_DataSelectMenu.rowValues[cDataSelectMenu::kSlotChoice] = slotCursor;
    };
}

void BuildObjectPools()
{
    CharacterManager& manager = g_CharacterManager;
    manager.BuildEffectPools();
    CharacterManager::FillPool(manager.enemyBullets, manager.enemyBulletLimit);
    CharacterManager::FillPool(manager.playerShots, manager.playerShotLimit);
    CharacterManager::FillPool(manager.coins, manager.coinLimit);
}

void ResetGameProgram()
{
    // The game's state first, as the reset's hook would (the hooks may not be set yet).
    ResetGameState();
    ResetApplicationState();
    // This is wired last, after both resets have run, so the hook table they leave ends with this
    // layer's slots set.
    WireGameHooks();
}
