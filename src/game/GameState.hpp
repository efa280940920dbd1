// Every mutable value of the game layer (world, actors, scenes, talk), in one record built at
// program start after the engine's and the application's, and rebuilt whole by ResetGameState,
// so nothing of the game can be left out of a reset. The names the game's classes publish
// (cPlayerObj, g_StageScene, g_CharacterManager...) are references into it, defined in
// GameState.cpp; new game state goes here, never beside it.
#pragma once

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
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
#include "talk/ADVManager.hpp"
#include "talk/ScriptLimits.hpp"
#include "talk/TalkPools.hpp"
#include "world/CharacterManager.hpp"
#include "world/MapChipSheet.hpp"
#include "world/ObjectFactory.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <cstddef>
#include <memory>
#include <set>

class DrawEffectList;

struct GameState
{
    // The talk system's pooled memory, declared first so that it is the last to go: the talk
    // records below give their memory back into it as they go.
    TalkPools talkPools;

    // The three playable bodies.
    cPlayer player;
    cDecoi decoi;
    cBinarySlime binarySlime;

    // The world: its objects and pools, the loaded stage's grid, the factory's creators.
    CharacterManager characterManager;
    cStageWorld stageWorld;
    ObjectCreatorTable objectCreators;
    MapChipSheetRecord mapChipSheet;

    // The scenes and their screens.
    cStageScene stageScene;
    bool attractDemo = false;
    cStageScene::RotationDistances rotateDistances;
    cEndingScene endingScene;
    cStageCamera stageCamera;
    cTitleScene titleScene;
    cStageSelectScene stageSelectScene;
    cWipeManager wipeManager;
    cSettingsMenu settingsMenu;
    cKeyConfigMenu keyConfigMenu;
    cDataSelectMenu dataSelectMenu;
    cExtraMenu extraMenu;
    MenuHost menuHost;
    RecordScreenRecord recordScreen;
    std::set<int> unlockedAchievementIds;

    // The talk system: recycled effect-list records (linked through their own next pointer, so a
    // list released while the process ends can still be filed), the time its scripts' runs may
    // take, and the talk manager, made on first use. The manager is declared last so that it
    // goes first: its layers file their lists above as they go.
    DrawEffectList* freeEffectLists = nullptr;
    std::size_t freeEffectListCount = 0;
    ScriptLimits::TimeBound scriptTimeBound;
    std::unique_ptr<ADVManager> advManager;

    bool operator==(const GameState&) const = default;
};

// The game's state, built before any other global of the program (after the engine's and the
// application's) and destroyed after every other.
extern GameState g_GameState;

// Program-start state of the game layer: the talk system is taken down in its order (manager,
// recycled lists), then the record is destroyed and built anew. Talk pools whose elements are
// still held outside the game's state are handed to the new record rather than freed.
void ResetGameState() noexcept;
