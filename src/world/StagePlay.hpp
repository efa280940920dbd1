// What the world reads and writes of the stage in play: the stage scene's state, the hit-stop
// and the combo that hits and defeats set, the view rectangle, the stage's number and the list
// its pictures load on. The stage scene holds it (cStageScene derives from it, so
// g_StageScene.State and g_StagePlay.State are one value, reset with the scene); the world and
// the bodies, which stand below the scene, read it here and never include the scene.
#pragma once

#include "brimel/resource/AsyncLoadResourceList.hpp"

#include <cstdint>

// The scene's state value (cStageScene::State). Scoped by name but compared as a plain int, as
// the state is stored and written back as one.
struct StageSceneState
{
    enum Value : std::int32_t
    {
        Play = 0,
        Pause = 1,
        LookAround = 2,
        Rotate = 3,
        Miss = 4,
        Goal = 5,
        AreaScroll = 6,
        FadeWait = 7,
        LeaveToStageSelect = 8,
        Restart = 9,
        QuitToTitle = 10,
        SettingsOverlay = 11,
        KeyConfigOverlay = 12,
        ScenarioEvent = 14,
        Ending = 15,
        EndingFade = 16,
        StartWait = 22,
    };
};

struct StagePlay
{
    // Enemy-defeat chain: each defeat adds 300 frames (at most 1200) and 1 to the count; the
    // play state counts the timer down and clears the count at 0.
    std::int32_t ComboTimer = 0;
    std::int32_t ComboCount = 0;
    std::int32_t State = StageSceneState::Play;
    float ViewLeft = 0.0f; // the 480 x 480 view in map pixels, from the camera at each frame's start
    float ViewRight = 0.0f;
    float ViewTop = 0.0f;
    float ViewBottom = 0.0f;
    float ViewCenterX = 0.0f;
    std::int32_t World = 0; // the stage in play, world and stage number (1-based)
    std::int32_t Stage = 0;
    std::int32_t HitStopTimer = 0; // while positive bodies and objects do not move
    bool AssetsReady = false;      // the stage's images have finished loading
    // The stage's pictures: the common ones, and the map chip sheet queued at each load.
    Brimel::Resource::AsyncLoadResourceList ImageLoadList;

    bool operator==(const StagePlay&) const = default;
};

extern StagePlay& g_StagePlay; // the stage scene's own (game/GameState.hpp)
