// What belongs to the installation rather than a save slot: volumes, screen mode, input options,
// total play time, achievement states. Stored in globalsave.dat in the save folder.
#pragma once

#include <array>
#include <cstdint>

class GlobalSaveData
{
public:
    GlobalSaveData();

    // Reads save folder + "globalsave.dat"; a missing file keeps the initial values.
    void Load();
    // Writes save folder + "globalsave.dat"; false when it could not be written.
    bool Save();

    int TotalPlaySeconds = 0;
    int ScreenshotCounter = 0;
    int TextLanguage = 1;
    int MessageSpeed = 0;
    int PauseWhenInactive = 0;
    int SeVolume = 65;
    int BgmVolume = 65;
    int ThirdVolume = 80;
    int DebugFlag = 0;
    int ScreenSizeMode = 0;
    int Unused7 = 0;
    int MouseEnabled = 0;
    int Toggle23 = 0;
    int WindowWidth = 1920;
    int WindowHeight = 1080;
    std::array<int, 2> SwapDecideCancel {};
    std::array<std::array<std::uint32_t, 30>, 10> Table21 {};
    int Unused10 = 0;
    int Unused9 = 0;
    int StageEntryCount = 0;
    std::array<int, 30> Table11 {};
    std::array<int, 30> Table12 {};
    std::array<int, 50> AchievementState {};
    std::array<int, 200> ItemRecord {};
    std::array<std::array<int, 100>, 10> SystemTable {};
    int SlotCursor = 0;
};

extern GlobalSaveData g_GlobalSaveData;
