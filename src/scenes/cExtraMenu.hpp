// The extras menu (gallery, sound test, talk mode), a title sub-state. One static object. Its
// update is the extras menu's own code and does nothing until that lands.
#pragma once

class cExtraMenu
{
public:
    void Update(); // (empty until the extras menu lands)
};

extern cExtraMenu g_ExtraMenu;
