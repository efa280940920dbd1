// The steps of start-up, the main loop and shutdown that belong to the layers above the
// application core (world, scenes, talk). The game's entry fills them; the core calls each one
// at its place in the order. A hook left empty is skipped.
#pragma once

#include "app/HookFunction.hpp"

#include <functional>

struct GameHooks
{
    // Start-up (InitGame), in calling order.
    HookFunction<void()> loadKeyConfig;     // KeyMap.json; also brings up the talk manager
    HookFunction<void()> buildObjectPools;  // the object manager's five pools
    HookFunction<void()> loadTitleAssets;   // the title's load list, then the return to the title
    HookFunction<void()> resetPlayer;       // the heroine's reset
    // After the first frame is presented (StepFrame): the pads are started.
    HookFunction<void()> padsStarted;       // the key map's pad against the pads found

    // One main-loop pass: the scenes' per-frame operations.
    HookFunction<void()> updateTitle;
    HookFunction<void()> updateSettings;
    HookFunction<void()> updateKeyConfig;
    HookFunction<void()> updateStageSelect;
    HookFunction<void()> updateStage;
    HookFunction<void()> updateEnding;
    // The ending scene's hand-over: start wipe pattern 7 directly, and return to the title.
    HookFunction<void()> startEndingWipe;
    HookFunction<void()> returnToTitle;

    // Shutdown (GameMain, then ApplicationMain), in calling order.
    HookFunction<void()> finishTitleLoadList;
    HookFunction<void()> finishStageLoadLists; // the stage scene's image and sound lists
    HookFunction<void()> deleteEffectPool;
    HookFunction<void()> releaseSceneSounds; // global sound holders outside the sound-effect manager
    HookFunction<void()> shutdownTalk;
    HookFunction<void()> saveAchievementFile;

    // ResetApplicationState: the game layer's globals back to program start (run first).
    HookFunction<void()> resetGameState;

    bool operator==(const GameHooks&) const = default;
};

// Part of the application's state (AppState.hpp): empty at program start and after every reset,
// until the game's entry fills it again.
extern GameHooks& g_GameHooks;

// Calls a hook when it is set.
inline void RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}
