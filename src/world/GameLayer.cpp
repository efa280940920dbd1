/*
 * Connects the app's game hooks to the world: the character pools are built and the effect pool
 * deleted through the character manager, and a game reset clears the talk system, characters,
 * world, scene record, camera and wipe, replaces the three global actors, then resets the object
 * creators.
 */
#include "world/GameLayer.hpp"

#include "actors/cBinarySlime.hpp"
#include "actors/cDecoi.hpp"
#include "actors/cPlayer.hpp"
#include "app/GameHooks.hpp"
#include "talk/TalkHooks.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectFactory.hpp"
#include "scenes/cStageCamera.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/cStageWorld.hpp"

void WireGameHooks()
{
    g_GameHooks.buildObjectPools = [] { g_CharacterManager.BuildPools(); };
    g_GameHooks.deleteEffectPool = [] { g_CharacterManager.DeleteEffectPool(); };
    g_GameHooks.resetGameState = &ResetGameState;
    InstallTalkHooks(g_GameHooks);
}

void ResetGameState()
{
    // The talk system first: its draw objects may still hold images the world's sheets share.
    ResetTalkSystem();
    g_CharacterManager.ResetToProgramStart();
    g_StageWorld.ResetToProgramStart();
    g_StageScene.ResetRecord();
    g_StageCamera.Reset();
    g_WipeManager.Reset();
    // Each global actor is replaced whole by a default-constructed one, not cleared field by
    // field.
    cPlayerObj = cPlayer {};
    cDecoiObj = cDecoi {};
    cBinarySlimeObj = cBinarySlime {};
    ResetObjectCreators();
}
