// What belongs to the installation rather than to a save slot: sound volumes, screen mode,
// input options, total play time, achievement states and a few counters and tables, stored in
// globalsave.dat in the save folder. It reads and writes only its own record and file; the one
// thing loading tells a higher layer (the save-slot screen's row) goes through Links.
#pragma once

#include "app/HookFunction.hpp"
#include "app/SaveFile.hpp"

#include <array>
#include <cstdint>
#include <functional>

class GlobalSaveData
{
public:
    static constexpr std::uint32_t kMemberCount = 24;

    // Filled by the layers above; an unset link is skipped.
    struct LinkTable
    {
        // Loading hands the save-slot screen its chosen-slot row value (the loaded SlotCursor).
        HookFunction<void(int slotCursor)> setSlotScreenRow;

        bool operator==(const LinkTable&) const = default;
    };
    // Part of the application's state (AppState.hpp).
    static LinkTable& Links;

    GlobalSaveData() = default;

    // Reads save folder + "globalsave.dat" into a fresh record with the initial values and takes
    // it over only when the whole file converted. Missing: nothing changes. Damaged or another
    // version: nothing changes, the file is logged and copied aside.
    eSaveLoadResult Load();
    // SystemTable[0][0] := the current save slot, then writes save folder + "globalsave.dat"
    // through a temporary file. False (logged, old file kept) when it could not be written.
    bool Save();

    // The file image of this record (version, then the member array).
    std::string Encode() const;
    // Converts a file image into this record (Load's conversion, without the file).
    eSaveLoadResult Decode(const unsigned char* data, std::size_t size, std::string& error);

    // The member list in file order, for both directions.
    template <typename Writer>
    void PackMembers(Writer& w) const
    {
        VisitMembers(*this, w);
    }
    void Unpack(SaveFileReader& r) { VisitMembers(*this, r); }

    // Brings values that are used as indices or sizes into their ranges after a load.
    void Normalise();

    bool operator==(const GlobalSaveData&) const = default;

    // Record order, initial values in place.
    int TotalPlaySeconds = 0;  // over all runs, capped at 3,599,999
    int ScreenshotCounter = 0; // kept as loaded
    int TextLanguage = 1;      // not stored: 1 Japanese, else English
    int MessageSpeed = 0;      // talk message speed, 0 or 1
    int PauseWhenInactive = 0; // 0: keep running while the window is inactive
    int SeVolume = 65;         // 0..100 in steps of 5
    int BgmVolume = 65;        // 0..100 in steps of 5
    int ThirdVolume = 80;
    int DebugFlag = 0;         // copied into a new save slot
    int ScreenSizeMode = 0;    // 0/1: 1280x960, 2/3: 640x480; odd values full screen
    int Unused7 = 0;
    int MouseEnabled = 0;      // 1: cursor shown and mouse rows in the title menu
    int Toggle23 = 0;
    int WindowWidth = 1920;    // not stored: client size for the mouse mapping
    int WindowHeight = 1080;   // not stored
    std::array<int, 2> SwapDecideCancel {}; // either non-zero swaps decide and cancel
    std::array<std::array<std::uint32_t, 30>, 10> Table21 {};
    int Unused10 = 0;
    int Unused9 = 0;
    int StageEntryCount = 0;
    std::array<int, 30> Table11 {};
    std::array<int, 30> Table12 {};
    std::array<int, 50> AchievementState {}; // per achievement: 0 or 1 locked, 2 unlocked
    std::array<int, 200> ItemRecord {};
    std::array<std::array<int, 100>, 10> SystemTable {}; // [0][0]: the save slot in use
    int SlotCursor = 0; // slot highlighted last on the save-slot screen, 0..2

private:
    template <typename Self, typename Visitor>
    static void VisitMembers(Self& s, Visitor& v)
    {
        v(s.SeVolume);                // 1
        v(s.BgmVolume);               // 2
        v(s.ThirdVolume);             // 3
        v(s.StageEntryCount);         // 4
        v(s.TotalPlaySeconds);        // 5
        v(s.ScreenSizeMode);          // 6
        v(s.Unused7);                 // 7
        v(s.SystemTable);             // 8
        v(s.Unused9);                 // 9
        v(s.Unused10);                // 10
        v(s.Table11);                 // 11
        v(s.Table12);                 // 12
        v(s.AchievementState);        // 13
        v(s.DebugFlag);               // 14
        v(s.MessageSpeed);            // 15
        v(s.PauseWhenInactive);       // 16
        v(s.SwapDecideCancel[0]);     // 17
        v(s.SwapDecideCancel[1]);     // 18
        v(s.ScreenshotCounter);       // 19
        v(s.ItemRecord);              // 20
        v(s.Table21);                 // 21
        v(s.MouseEnabled);            // 22
        v(s.Toggle23);                // 23
        v(s.SlotCursor);              // 24
    }
};

extern GlobalSaveData& g_GlobalSaveData; // part of the application's state (AppState.hpp)
