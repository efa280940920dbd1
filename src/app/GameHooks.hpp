// The steps of start-up, the main loop and shutdown that belong to the layers above the
// application core (world, scenes, talk). The game's entry fills them; the core calls each one
// at its place in the order. A hook left empty is skipped.
#pragma once

#include <functional>

struct GameHooks
{
    // Start-up (InitGame), in calling order.
    std::function<void()> loadKeyConfig;     // KeyMap.json; also brings up the talk manager
    std::function<void()> buildObjectPools;  // the object manager's five pools
    std::function<void()> loadTitleAssets;   // the title's load list, then the return to the title
    std::function<void()> resetPlayer;       // the heroine's reset

    // One main-loop pass: the scenes' per-frame operations.
    std::function<void()> updateTitle;
    std::function<void()> updateSettings;
    std::function<void()> updateKeyConfig;
    std::function<void()> updateStageSelect;
    std::function<void()> updateStage;
    std::function<void()> updateEnding;
    // The ending scene's hand-over: start wipe pattern 7 directly, and return to the title.
    std::function<void()> startEndingWipe;
    std::function<void()> returnToTitle;

    // Shutdown (GameMain, then ApplicationMain), in calling order.
    std::function<void()> finishTitleLoadList;
    std::function<void()> finishStageLoadLists; // the stage scene's image and sound lists
    std::function<void()> deleteEffectPool;
    std::function<void()> releaseSceneSounds; // global sound holders outside the sound-effect manager
    std::function<void()> shutdownTalk;
    std::function<void()> saveAchievementFile;

    // ResetApplicationState: the game layer's globals back to program start (run first).
    std::function<void()> resetGameState;
};

extern GameHooks g_GameHooks;

// Calls a hook when it is set.
inline void RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}
