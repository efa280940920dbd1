// The save-slot screen. One static object. The title runs and draws it in its data-select
// sub-state and the stage draws it for overlay modes no code stores; its update and drawing are
// the save-slot screen's own code and do nothing until that lands. The title already writes the
// fields below (its start and its return).
#pragma once

#include <array>
#include <cstdint>

class cDataSelectMenu
{
public:
    static constexpr int kModeCount = 8;

    void Update(); // (empty until the save-slot screen lands)
    void Draw();   // (empty until the save-slot screen lands)

    std::int32_t mode = 0;                        // 0..7
    std::array<std::int32_t, kModeCount> rowValues {}; // one row value per mode; [0] the top row
    float topRowCursorY = 0.0f;                   // drawn y of the top-row icon
    float slotCursorY = 0.0f;                     // drawn y of the slot icon

    // Program-start values.
    void Reset() { *this = cDataSelectMenu {}; }
};

extern cDataSelectMenu g_DataSelectMenu;
