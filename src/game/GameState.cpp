#include "game/GameState.hpp"

#include "platform/Log.hpp"
#include "scenes/Achievements.hpp"
#include "talk/DrawEffectList.hpp"
#include "talk/TalkHooks.hpp"

#include <memory>
#include <utility>

// Built before the program's other globals (after the engine's at 1100 and the application's at
// 1200), so that no initializer or destructor anywhere else can meet it unbuilt or gone.
GameState g_GameState __attribute__((init_priority(1300)));

// The published names, bound once (constant initialization) and valid across every rebuild: the
// rebuild puts a new record into the same storage.
cPlayer& cPlayerObj = g_GameState.player;
cDecoi& cDecoiObj = g_GameState.decoi;
cBinarySlime& cBinarySlimeObj = g_GameState.binarySlime;

CharacterManager& g_CharacterManager = g_GameState.characterManager;
cStageWorld& g_StageWorld = g_GameState.stageWorld;
ObjectCreatorTable& g_ObjectCreators = g_GameState.objectCreators;
MapChipSheetRecord& g_MapChipSheet = g_GameState.mapChipSheet;

cStageScene& g_StageScene = g_GameState.stageScene;
StagePlay& g_StagePlay = g_GameState.stageScene;
cEndingScene& g_EndingScene = g_GameState.endingScene;
bool& cStageScene::AttractDemo = g_GameState.attractDemo;
cStageScene::RotationDistances& cStageScene::RotateDistances = g_GameState.rotateDistances;
cStageCamera& g_StageCamera = g_GameState.stageCamera;
cTitleScene& g_TitleScene = g_GameState.titleScene;
cStageSelectScene& g_StageSelectScene = g_GameState.stageSelectScene;
cWipeManager& g_WipeManager = g_GameState.wipeManager;
cSettingsMenu& g_SettingsMenu = g_GameState.settingsMenu;
cKeyConfigMenu& g_KeyConfigMenu = g_GameState.keyConfigMenu;
cDataSelectMenu& g_DataSelectMenu = g_GameState.dataSelectMenu;
cExtraMenu& g_ExtraMenu = g_GameState.extraMenu;
MenuHost& g_MenuHost = g_GameState.menuHost;
RecordScreenRecord& g_RecordScreen = g_GameState.recordScreen;
std::set<int>& g_UnlockedAchievementIds = g_GameState.unlockedAchievementIds;

std::unique_ptr<ADVManager>& g_ADVManager = g_GameState.advManager;
TalkPools& g_TalkPools = g_GameState.talkPools;
DrawEffectList*& g_FreeEffectLists = g_GameState.freeEffectLists;
ScriptLimits::TimeBound& g_ScriptTimeBound = g_GameState.scriptTimeBound;
std::size_t& g_FreeEffectListCount = g_GameState.freeEffectListCount;

void ResetGameState() noexcept
{
    // The talk system first: its draw objects may still hold images the world's sheets share,
    // and its pools can only be given back once the manager and the recycled lists are gone.
    // Nothing of the game's state holds pooled memory then; a pool something else still draws
    // on (a test's own draw object) goes over to the new record, for its holder to give back.
    ResetTalkSystem();
    TalkPools held = g_GameState.talkPools.TakeHeldPools();
    if (held.Live() > 0)
        platform::Log::Printf("talk: %zu pooled elements still held at the reset; their pools are kept",
                              held.Live());
    std::destroy_at(&g_GameState);
    std::construct_at(&g_GameState);
    g_GameState.talkPools = std::move(held);
}
