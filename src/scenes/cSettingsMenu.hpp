// The settings screen's record (volumes, key configuration, screen size), opened over the title,
// the stage-select pause list and the stage's pause menu. One static object. Its update and draw
// are the settings screen's own code; until it lands they do nothing.
#pragma once

#include <cstdint>

class cSettingsMenu
{
public:
    // One frame of input handling (empty until the settings screen lands).
    void Update();
    // Queues the panel (empty until the settings screen lands).
    void Draw();

    std::int32_t frameCount = 0; // +1 per drawn frame
    std::int32_t row = 0;        // cursor row
    std::int32_t page = 0;       // 0 first page, 1 second page
    float panelAX = 0.0f;
    float panelAY = 0.0f;
    float panelASpeed = 0.0f;
    float panelBX = 0.0f;
    float panelBY = 0.0f;
    float panelBSpeed = 0.0f;
    std::int32_t panelAAlpha = 0;
    std::int32_t panelBAlpha = 0;
    std::int32_t highlightAlpha = 0;
    bool keyConfigOpen = false;       // the key configuration runs inside this screen
    std::int32_t screenSizeValue = 0; // 0..3, the value shown on the screen-size row

    // Program-start values.
    void Reset() { *this = cSettingsMenu {}; }
};

extern cSettingsMenu g_SettingsMenu;
