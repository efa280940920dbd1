// The title scene (top-level scene 0): loads the title's pictures and the game's common sound
// players, shows the logo and the three-row menu, hosts the settings, key configuration and the
// other title sub-screens as sub-states, starts the attract demo after a long idle time and hands
// over to the stage select. ReturnToTitle is the one way back here from every other scene. It
// owns no stage state: the demo and the start write the stage scene's world and stage numbers.
#pragma once

#include "brimel/resource/AsyncLoadResourceList.hpp"

#include <array>
#include <cstdint>

// The title's sub-state (the value of cTitleScene::State). Scoped by name but stored as a plain
// int, as the settings and key-configuration screens write it back when they close.
struct TitleState
{
    enum Value : std::int32_t
    {
        Menu = -1,
        StartGame = 0,
        Settings = 1,
        KeyConfig = 2,
        Records = 3,
        Extras = 4,
        DataSelect = 5,
        WaitKey = 6,
        KeyConfigPrompt = 7,
        AttractDemo = 8,
        DebugStageSelect = 9,
    };
};

// The stage the attract demo plays for each value of the demo index, in turn.
struct AttractStageRow
{
    std::int32_t index;
    std::int32_t world;
    std::int32_t stage;
};
inline constexpr std::array<AttractStageRow, 4> kAttractStages {{
    {0, 1, 1},
    {1, 2, 1},
    {2, 3, 8},
    {3, 3, 2},
}};

class cTitleScene
{
public:
    static constexpr std::int32_t kFrameCounterCap = 100'000;
    static constexpr std::int32_t kIdleCounterCap = 1800;
    static constexpr std::int32_t kAttractIdleFrames = 600; // menu frames without a move
    static constexpr std::int32_t kAttractEntryFrames = 50; // the blind wipe has covered the screen
    static constexpr std::int32_t kStartGameFrames = 60;
    // The menu reads input only while the latch is above this.
    static constexpr std::int32_t kLatchThreshold = 40;
    static constexpr std::int32_t kLatchOpen = 100;
    static constexpr std::uint16_t kPriority = 0xA70F;
    static constexpr int kLoadingSheet = 257;
    static constexpr int kLogoSheet = 331;
    static constexpr int kCursorSheet = 332;

    // One frame of scene 0, called by the main loop: draws first, then updates.
    void Update();
    // Clears, queues and presents one title frame (called only by Update).
    void Draw();
    // Back to the menu, with the title music (unless it still plays), the camera and the wipe
    // reset and save.dat read again. Every way back to the title goes through here.
    void ReturnToTitle();
    // Shutdown: waits for what the load lists still load and gives it back.
    void FinishLoadLists();

    // The title music as the return to the title starts it: left alone while kind 20 still plays,
    // otherwise "BGM/title.ogg" from its start. The stage select's entry does the same.
    static void PlayTitleMusic();

    // ---- Record ----------------------------------------------------------------------------
    std::int32_t State = TitleState::Menu; // the sub-state, TitleState
    std::int32_t IdleCounter = 0;     // menu frames without a cursor move, up to 1800
    std::int32_t AttractDemoIndex = 0; // 0..3: which demo stage runs next
    std::int32_t MenuCursor = 0;      // 0 start, 1 settings, 2 exit
    float CursorY = 0.0f;             // drawn y of the cursor, eased toward 260 + 60 x cursor
    std::int32_t CursorAlpha = 0;     // 0..255; +25 per drawn menu frame, 0 after a move
    std::int32_t FrameCounter = 0;    // frames in the current sub-state, up to 100000
    std::int32_t MenuLatch = 0;       // see kLatchThreshold; the first menu frame after a reset opens it
    bool AssetsReady = false;         // the image list has finished once since LoadTitleAssets
    bool SoundsCreated = false;       // the common sound players exist (once per process)
    Brimel::Resource::AsyncLoadResourceList ImageLoadList;
    Brimel::Resource::AsyncLoadResourceList SoundLoadList;

private:
    void MenuFrame();
    void StartAttractDemo();
    void AttractDemoFrame();
    void StartGameFrame();
    void DebugStageSelectFrame();
    void DrawMenuCursor();

public:
    bool operator==(const cTitleScene&) const = default;
};

extern cTitleScene& g_TitleScene; // part of the game's state (game/GameState.hpp)

// Queues the title's images (and, the first time, the common sound players) on the title's load
// lists; the title shows its loading cover until the images are in. Called at start-up and when
// the stage select's pause list returns to the title.
void LoadTitleAssets();
// Queues the sheets whose filtering follows the screen mode (and the stage-select board).
void QueueTitleSprites();
