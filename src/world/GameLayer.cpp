#include "world/GameLayer.hpp"

#include "actors/cBinarySlime.hpp"
#include "actors/cDecoi.hpp"
#include "actors/cPlayer.hpp"
#include "app/GameHooks.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectFactory.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageScene.hpp"
#include "world/cStageWorld.hpp"

void WireGameHooks()
{
    g_GameHooks.buildObjectPools = [] { g_CharacterManager.BuildPools(); };
    g_GameHooks.deleteEffectPool = [] { g_CharacterManager.DeleteEffectPool(); };
    g_GameHooks.resetGameState = &ResetGameState;
}

void ResetGameState()
{
    g_CharacterManager.ResetToProgramStart();
    g_StageWorld.ResetToProgramStart();
    g_StageScene.ResetRecord();
    g_StageCamera.Reset();
    cPlayerObj = cPlayer {};
    cDecoiObj = cDecoi {};
    cBinarySlimeObj = cBinarySlime {};
    ResetObjectCreators();
}
