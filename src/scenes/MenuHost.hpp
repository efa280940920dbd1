// The fields of the title and the stage select that the settings and key-configuration screens
// write when they close there. Those hosts hand them over when they open a screen (their records
// live for the whole process, so the pointers stay valid); a host that has not yet opened a
// screen leaves them null, and closing over it then changes nothing of it. Owns no screen.
#pragma once

#include <cstdint>

struct MenuHost
{
    // The title's sub-states (TitleState) the screens read and write.
    static constexpr std::int32_t kTitleMenu = -1;
    static constexpr std::int32_t kTitleSettings = 1;
    static constexpr std::int32_t kTitleKeyConfig = 2;
    // The stage select's sub-menus.
    static constexpr std::int32_t kStageSelectPauseList = 1;
    static constexpr std::int32_t kStageSelectSettings = 2;
    static constexpr std::int32_t kStageSelectKeyConfig = 3;

    std::int32_t* titleState = nullptr;
    std::int32_t* titleFrameCounter = nullptr;
    std::int32_t* stageSelectSubMenu = nullptr;
    std::int32_t* stageSelectFrameCounter = nullptr;

    // The title's and the stage select's way back: state (or sub-menu) := value, frame counter
    // := 0; nothing when that host never handed its fields over.
    void WriteTitleState(std::int32_t state) const { Write(titleState, titleFrameCounter, state); }
    void WriteStageSelectSubMenu(std::int32_t subMenu) const
    {
        Write(stageSelectSubMenu, stageSelectFrameCounter, subMenu);
    }

private:
    static void Write(std::int32_t* state, std::int32_t* frameCounter, std::int32_t value)
    {
        if (state)
            *state = value;
        if (frameCounter)
            *frameCounter = 0;
    }

public:
    bool operator==(const MenuHost&) const = default;
};

extern MenuHost& g_MenuHost; // part of the game's state (game/GameState.hpp)
