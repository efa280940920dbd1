// The stage-select scene (top-level scene 3): a board of worlds (rows) and stages (columns) with a
// mark on every cleared stage, a cursor moved over it, the stage entered behind a wipe, cancel
// back to the title. Worlds open as the player clears stages. The cursor is the stage scene's
// world and stage number, so the stage entered and the stage returned from share it. One static
// object; it reads the clear table of the save and writes no file but on the pause list's
// return to the title.
#pragma once

#include "brimel/resource/AsyncLoadResourceList.hpp"

#include <array>
#include <cstdint>

class cStageSelectScene
{
public:
    // Sub-menus. Nothing in the game leaves the board for one; they run their updates but draw
    // nothing over the board.
    static constexpr std::int32_t kBoard = 0;
    static constexpr std::int32_t kPauseList = 1;
    static constexpr std::int32_t kSettings = 2;
    static constexpr std::int32_t kKeyConfig = 3;
    static constexpr std::int32_t kDebugMenu = 9;

    static constexpr std::int32_t kEntryFrames = 25; // the blind wipe has covered the screen
    static constexpr std::int32_t kWorldCount = 19;
    static constexpr std::int32_t kStagesPerWorld = 9;
    static constexpr float kLowerBoardY = -540.0f; // the board scrolled to worlds 10-19
    static constexpr float kBoardScrollStep = 10.0f;
    static constexpr float kCursorStep = 12.0f;
    static constexpr int kBoardSheet = 323;
    static constexpr std::uint16_t kBoardPriority = 40769;
    static constexpr std::uint16_t kCellPriority = 40767;

    // Starts the scene: the preview stage, the heroine, the title music, the camera, the open
    // worlds and the board's scroll.
    void Enter();
    // One frame of scene 3, update and draw.
    void Update();
    // The cursor's step: left/right change the stage, up/down the world, held keys repeat.
    void MoveCursor();
    // Reads the preview room (stage/W_S.dsm, map 0, of the room number) and places its objects.
    void LoadPreviewStage();
    // The debug menu's step (sub-menu 9).
    void UpdateDebugMenu();
    // Queues, flushes and presents the frame: the board, its marks and the cursor, and the wipe.
    void Draw();

    // The open-world limit for the save's clear table: 1, or the world after the last world
    // of 1..17 with eight or more stages cleared.
    static std::int32_t OpenWorldLimit();
    // Whether every stage 1..9 of worlds first..last is cleared.
    static bool AllCleared(int firstWorld, int lastWorld);

    // Program-start values.
    void Reset();

    // ---- Record ----------------------------------------------------------------------------
    std::int32_t FrameCounter = 0; // +1 per frame; 0 again after a decision
    bool Decided = false;          // a stage was chosen; it starts kEntryFrames later
    std::int32_t SubMenu = kBoard;
    bool AssetsReady = false;      // the stage's common images have finished loading
    std::int32_t PauseRow = 0;     // 0 back, 1 title, 2 settings
    bool ConfirmOpen = false;      // the title row's yes/no question
    std::int32_t ConfirmChoice = 0; // 0 yes, 1 no
    std::int32_t DebugRow = 0;     // 0..7
    std::int32_t DebugValueA = 0;
    std::int32_t DebugValueB = 0;
    float BoardY = 0.0f;           // 0 for worlds 1-9, -540 for worlds 10-19
    float CursorX = 0.0f;          // drawn cursor, eased toward its cell
    float CursorY = 0.0f;
    std::int32_t RoomNumber = 0;   // the preview's room; always 0
    Brimel::Resource::AsyncLoadResourceList ImageLoadList;

private:
    void UpdatePauseList();
    void DrawCells();
    void DrawCursor();
};

extern cStageSelectScene g_StageSelectScene;
