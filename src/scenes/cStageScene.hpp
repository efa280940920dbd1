// The in-stage scene's record: its state, the stage in play, the view, the counters that map
// objects and bodies read and write, and its load lists. One static object. This file holds the
// fields and their construction values; the scene's operations run the state machine.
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

class cStageScene
{
public:
    // The title's attract demo runs this stage from a replay.
    static bool AttractDemo;

    std::int32_t ReplayMarkAlpha = 0;
    std::int32_t PlayFrames = 0;
    std::int32_t InputLockFrames = 0; // frames at stage start during which the bodies get no input
    std::int32_t ComboTimer = 0;
    std::int32_t ComboCount = 0;
    std::int32_t State = StageSceneState::Play;
    std::int32_t LastState = StageSceneState::Play;
    float ViewLeft = 0.0f; // the 480 x 480 view in map pixels
    float ViewRight = 0.0f;
    float ViewTop = 0.0f;
    float ViewBottom = 0.0f;
    float ViewCenterX = 0.0f;
    std::int32_t World = 0; // the stage in play, world and stage number (1-based)
    std::int32_t Stage = 0;
    bool AssetsQueued = false;
    std::int32_t MoonCount = 0;
    std::int32_t PauseFrames = 0;
    std::int32_t PauseOverlayMode = 0; // 0 none, 1 settings overlay, 2 pause list
    std::int32_t AppearTimer = 0;
    std::int32_t HideTimer = 0;
    std::int32_t MoonsCollected = 0;
    std::int32_t EndingTimer = 0;
    std::int32_t StartWaitFrames = 180;
    std::int32_t SequenceFrames = 0;
    std::int32_t SequencePhase = 0;
    std::int32_t EntryCount = 0;
    std::int32_t HitStopTimer = 0; // while positive bodies and objects do not move
    bool EndingDone = false;
    std::int32_t WipeFrames = 0;
    std::int32_t StateFrames = 0;
    bool AssetsReady = false; // the stage's images have finished loading

    Brimel::Resource::AsyncLoadResourceList ImageLoadList;
    Brimel::Resource::AsyncLoadResourceList SoundLoadList;

    // Program-start values. The load lists are emptied without releasing what they hold: the
    // image cache and the sound players are reset with the engine.
    void ResetRecord();
};

extern cStageScene g_StageScene;
