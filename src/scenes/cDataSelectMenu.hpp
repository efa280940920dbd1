// The save-slot screen. One static object. The stage draws it for overlay modes no code stores;
// its drawing is the save-slot screen's own code and does nothing until that lands.
#pragma once

class cDataSelectMenu
{
public:
    void Draw(); // (empty until the save-slot screen lands)
};

extern cDataSelectMenu g_DataSelectMenu;
