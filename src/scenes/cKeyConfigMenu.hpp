// The key-configuration screen, hosted by the settings screen and reachable as a stage state.
// One static object. Its update and draw are the key configuration's own code; until it lands
// they do nothing.
#pragma once

class cKeyConfigMenu
{
public:
    void Update(); // one frame of the screen (empty until the key configuration lands)
    void Draw();   // (empty until the key configuration lands)
};

extern cKeyConfigMenu g_KeyConfigMenu;
