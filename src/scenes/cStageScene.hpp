// The in-stage scene: one static object that enters a stage, runs the per-frame state machine
// (play, pause, look-around, miss, goal, leaving), orders every object pass of a play frame,
// counts the moon pieces, runs the clear sequence and result, draws the stage, its HUD, minimap,
// pause menu and pop-up, and hands over to the stage select or the title. It drives the bodies,
// the world and the wipe by calling them; it owns no objects. What the world reads of it (state,
// hit-stop, combo, view, stage number, picture list) is its StagePlay part.
#pragma once

#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <cstdint>

// The save and achievement pop-up (given in 1920 x 1080 numbers and drawn as they stand).
struct StagePopup
{
    bool shown = false;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    std::int32_t index = 0; // 0..99 an achievement, 100 the save notice, 101 a save that failed
    std::int32_t frames = 0;
    std::int32_t alpha = 0;

    bool operator==(const StagePopup&) const = default;
};

class cStageScene : public StagePlay
{
public:
    static constexpr int kTileFadeColumns = 20;
    static constexpr int kTileFadeRows = 20;
    static constexpr std::int32_t kSaveNoticePopup = 100;
    // The save notice's panel with "not saved" in place of the notice: the save kept the progress
    // in memory only.
    static constexpr std::int32_t kSaveFailedPopup = 101;
    // The pop-up rises out of the lower edge of the area it is shown over (the stage view, or the
    // board's whole screen) into the area's lower right corner and rests kPopupMargin inside it,
    // so the player sees a save notice, a failed save and an unlock without it covering the HUD
    // panel; placed by the full-size screen's numbers it stood below the screen's bottom edge.
    static constexpr float kPopupMargin = 10.0f;
    static constexpr float kPopupHiddenY = 480.0f; // the lower edge of the view and of the screen
    static constexpr float kViewRight = 480.0f;
    static constexpr float kScreenRight = 640.0f;

    // ---- Frame and states ---------------------------------------------------------------------
    // Once per frame while the top-level scene is Stage.
    void Update();
    // Enters or re-enters the stage World, Stage.
    void Enter();
    // Queues every sheet and sound-effect player the stage draws or plays, once per run.
    void LoadCommonAssets();
    // Back to no stage: the heroine reset and refilled, the attempt's per-slot records cleared.
    void Restart();
    // One Goal frame of the clear sequence.
    void StageClear();
    // The ending states' timer.
    void UpdateEnding();
    // One frame of state Rotate: waits for a moving view to come to rest on the grid, then turns
    // every chip, object, coin and body a step about the view's centre; the last step places
    // everything on its exact turned position and turns the loop bounds and the map size.
    void Rotate();
    // One frame of state AreaScroll: slides the view one area in the camera's numpad direction.
    void AreaScroll();
    // The view centre's distances to the four loop bounds, which the end of a rotation turns.
    static void SetRotateDistances();
    // A rotation switch's step count as the rotation takes it: a count that is not a multiple of
    // 64 (a quarter turn) is rounded to the nearest one, at least 64, and logged.
    static std::int32_t RoundRotateSteps(std::int32_t steps);

    // ---- Pause menu ---------------------------------------------------------------------------
    void ResetPauseMenu();
    void UpdatePauseMenu();
    void DrawPauseMenu();

    // ---- Drawing ------------------------------------------------------------------------------
    // The whole frame: clear, queue, flush, present.
    void Draw();
    void DrawHud();
    void DrawTileFade();
    void DrawMinimap();
    void DrawResult();
    void DrawSidePanel();
    // One frame of the pop-up over an area whose right edge is areaRight: it moves, fades and is
    // drawn, cut by the area's lower edge. The stage view's draw and the board call it.
    void DrawPopup(float areaRight);
    // Shows the pop-up for an achievement (0..99), the save notice (kSaveNoticePopup) or a failed
    // save (kSaveFailedPopup).
    void RaisePopup(std::int32_t popupIndex);

    // ---- Record, in declaration order (the fields the world reads are StagePlay's) ------------
    // The title's attract demo runs this stage from a replay. (Part of the game's state.)
    static bool& AttractDemo;
    // The rotation distances: view centre x less loop left and loop right, centre y less loop top
    // and loop bottom.
    struct RotationDistances
    {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;

        bool operator==(const RotationDistances&) const = default;
    };
    static RotationDistances& RotateDistances;

    std::int32_t ReplayMarkAlpha = 0;
    std::int32_t PlayFrames = 0;
    std::int32_t InputLockFrames = 0; // frames at stage start during which the bodies get no input
    std::int32_t LastState = StageSceneState::Play;
    std::int32_t OpenWorldLimit = 1; // the highest world the stage select's cursor reaches
    bool AssetsQueued = false;
    std::int32_t MoonCount = 0;
    std::int32_t PauseCursor = 0; // pause-list row 0..4
    float PauseCursorY = 0.0f;    // the drawn cursor's y, gliding toward its row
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
    bool EndingDone = false;
    std::int32_t WipeFrames = 0;
    std::int32_t StateFrames = 0; // frames in the current state; -1 on the first after a change
    bool CheckpointReached = false; // a checkpoint was taken; cleared by the demo start and the board
    // The title's debug stage select: the world and stage it offers and its cursor row (0..7).
    std::int32_t DebugWorld = 0;
    std::int32_t DebugStage = 0;
    std::int32_t DebugCursorRow = 0;
    // What the last checkpoint taken recorded: the camera (scroll and drive values) and each
    // colour channel's switch state. Recorded only; a miss starts the stage from its beginning.
    cStageCamera CheckpointCamera;
    std::array<std::int32_t, 3> SavedColourStates {};

    // Rotation.
    std::int32_t RotateSteps = 0;     // turning frames left; 64 make a quarter turn
    std::int32_t RotateClockwise = 0; // 1: each step turns by -256, else +256
    bool RotateTurning = false;       // the turning steps have begun (the targets are computed)

    // Drawing.
    std::int32_t StageAngle = 0; // the rotation's angle so far; turns the HUD frame, look mark, minimap
    std::int32_t LookMarkAlpha = 0;
    std::int32_t TileFadeTimer = 0;
    std::array<std::array<std::int32_t, kTileFadeRows>, kTileFadeColumns> TileFadeAlpha {}; // [column][row]
    std::int32_t MinimapAlpha = 0;
    float MinimapSpanX = 0.0f;
    float MinimapSpanY = 0.0f;
    float MinimapShiftX = 0.0f;
    float MinimapShiftY = 0.0f;
    std::int32_t ResultStep = 0; // frames since the result appeared
    StagePopup Popup;

    Brimel::Resource::AsyncLoadResourceList SoundLoadList;

    // Shutdown: waits for what the load lists still load and gives it back, before the engine
    // releases the sheets and mounts.
    void FinishLoadLists();

private:
    void PlayFrame();
    void LookAroundFrame();
    void PauseFrame();
    void MissFrame();
    void GoalFrame();
    void LeaveToStageSelectFrame();
    void QuitToTitleFrame();
    void RestartFrame();
    void ScenarioEventFrame();
    // The attract demo's end: playback off, back to the title behind the blind wipe.
    void EndAttractDemo();
    void DrawWorld();

public:
    bool operator==(const cStageScene&) const = default;
};

extern cStageScene& g_StageScene; // part of the game's state (game/GameState.hpp)
