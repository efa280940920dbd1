// The player's progress: three save slots and a few process-wide fields. Stored in save.dat.
#pragma once

#include <array>

class SaveData
{
public:
    void Load();
    bool Save();

    // Not stored.
    int CurrentSlot = 0;
    int FrameTick = 0;
    int PlaySeconds = 0;
    int LiveMoney = 0;

    std::array<int, 3> SlotPlaySeconds {};
};

extern SaveData g_SaveData;
