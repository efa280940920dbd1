// The player's progress: three save slots, each with its world and stage, play time, clear
// counts, money, save date and further per-slot tables, plus a few process-wide fields; stored
// in save.dat in the save folder. It reads and writes only its own record, its file and the
// global save; what the world, the stage scene and the player contribute goes through Links.
#pragma once

#include "app/HeapTable.hpp"
#include "app/NestedArray.hpp"
#include "app/SaveFile.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class SaveData
{
public:
    static constexpr int kSlotCount = 3;
    static constexpr std::uint32_t kMemberCount = 58;
    static constexpr int kPlaySecondsCap = 3'599'999;
    static constexpr int kMoneyCap = 999'999;

    // Filled by the layers above; an unset link is skipped.
    struct LinkTable
    {
        // Loading hands the stage scene the current slot's world and stage numbers.
        std::function<void(int world, int stage)> setStageSceneStage;
        // Saving outside the title stores the stage scene's world and stage numbers.
        std::function<void(int& world, int& stage)> getStageSceneStage;
        // A new slot refills the heroine (cPlayer::ResetLife then cPlayer::Reset).
        std::function<void()> resetPlayer;
        // After every save: written is false when save.dat or globalsave.dat could not be
        // written, which the player is told of (and true again once a save succeeds).
        std::function<void(bool written)> afterSave;
    };
    static LinkTable Links;

    SaveData() = default;

    // Reads save folder + "save.dat". Missing: a new game in the current slot. The file is
    // converted into a copy of this record, taken over only when all of it converted; damaged
    // or another version: nothing changes, the file is logged and copied aside. While the last
    // save could not be written, what that save meant to write is read instead of the file.
    eSaveLoadResult Load();
    // Stamps money, date and (outside the title) the stage, writes save.dat through a temporary
    // file, then the global save. False when either could not be written (the old file stays,
    // and the bytes are kept for loads and the next try). Links.afterSave hears the outcome.
    bool Save();
    // Starts a new game in the current slot.
    void NewSlot();
    // Clears a slot, then saves. False for a slot outside 0..2 or when saving failed.
    bool EraseSlot(int slot);
    // Copies a slot's progress (not its clear counts) onto another, then saves.
    bool CopySlot(int from, int to);
    // Eases the current slot's displayed money toward LiveMoney; once per frame.
    void TickMoneyDisplay();
    // The slot in play; a value outside 0..2 selects slot 0.
    void SelectSlot(int slot);
    // One more clear of world/stage in slot, saturating at 65535; out-of-range indices do nothing.
    void AddClear(int slot, int world, int stage);

    std::string Encode() const;
    eSaveLoadResult Decode(const unsigned char* data, std::size_t size, std::string& error);

    template <typename Writer>
    void PackMembers(Writer& w) const
    {
        VisitMembers(*this, w);
    }
    void Unpack(SaveFileReader& r) { VisitMembers(*this, r); }

    bool operator==(const SaveData&) const = default;

    // Not stored.
    int CurrentSlot = 0;  // slot in play, 0..2; indexes every per-slot table
    int FrameTick = 0;    // frames since the last play-time second
    int PlaySeconds = 0;  // play seconds of this run, capped at 3,599,999
    int LiveMoney = 0;    // money held in the current attempt, 0..999,999
    std::u16string LastDamageText; // who last hurt a body: the harmful object's or the shooter's name

    // Stored, in file order; the outer dimension of a per-slot table is the slot.
    std::array<int, 3> World {};                               // 1
    std::array<int, 3> Stage {};                               // 2
    std::array<int, 3> SlotPlaySeconds {};                     // 3: capped at 3,599,999
    NestedArray<std::uint16_t, 3, 20, 20> ClearCount {};       // 4, and again as 19: [slot][world][stage]
    HeapTable<NestedArray<int, 3, 10, 30, 100>> Table5;        // 5
    NestedArray<int, 3, 100> SlotRecord {};                    // 6: [0..2] date of the last save
    std::array<int, 3> Money {};                               // 7: displayed money
    std::array<std::uint32_t, 3> TotalCoins {};                // 8
    NestedArray<int, 3, 100> Table9 {};                        // 9
    std::array<std::uint32_t, 3> Value10 {};                   // 10
    std::array<std::uint32_t, 3> Value11 {};                   // 11
    int Value12 = 0;                                           // 12: one integer, not per slot
    std::array<std::uint32_t, 3> Value13 {};                   // 13
    HeapTable<NestedArray<std::uint16_t, 3, 20, 20, 20, 10>> Table14; // 14
    std::array<std::uint32_t, 3> ClearMoney {};                // 15: LiveMoney at the last clear
    std::array<std::uint32_t, 3> Value16 {};                   // 16
    std::array<std::uint32_t, 3> Value17 {};                   // 17
    NestedArray<std::uint32_t, 3, 10> Table18 {};              // 18
    std::array<std::uint16_t, 3> Value20 {};                   // 20
    std::array<std::uint16_t, 3> Value21 {};                   // 21
    std::array<NestedArray<int, 3, 100>, 4> Tables22To25 {};   // 22..25
    NestedArray<int, 3, 1000> ProgressFlags {};                // 26
    NestedArray<int, 3, 1000> Table27 {};                      // 27
    std::array<int, 3> Floor {};                               // 28: shown as "%dF"
    std::array<int, 3> PlaceKind {};                           // 29
    NestedArray<int, 3, 20> Table30 {};                        // 30
    NestedArray<int, 3, 20> Table31 {};                        // 31
    std::array<int, 3> Value32 {};                             // 32
    std::array<int, 3> DebugFlag {};                           // 33: the global debug flag at new slot
    NestedArray<int, 3, 3> Table34 {};                         // 34: [0],[1] -> SlotRecord[20],[21] at load
    NestedArray<int, 3, 3> Table35 {};                         // 35: [0],[1] -> SlotRecord[30],[31] at load
    NestedArray<int, 3, 3> Table36 {};                         // 36: [0],[1] -> SlotRecord[40],[41] at load
    std::array<int, 3> StageTimer {};                          // 37: frames in the current attempt
    NestedArray<int, 3, 30> TalkCounters {};                   // 38
    NestedArray<int, 3, 10> Table39 {};                        // 39
    HeapTable<std::array<NestedArray<int, 3, 10, 500>, 8>> Tables40To47; // 40..47
    HeapTable<NestedArray<int, 3, 3, 10, 500>> Table48;        // 48
    HeapTable<NestedArray<int, 3, 10, 500>> Table49;           // 49
    HeapTable<NestedArray<int, 3, 10, 500>> Table50;           // 50
    HeapTable<NestedArray<std::u16string, 3, 10, 500>> Texts51; // 51
    NestedArray<int, 3, 3> Table52 {};                         // 52
    std::array<std::uint32_t, 3> Value53 {};                   // 53
    std::array<std::uint32_t, 3> Value54 {};                   // 54
    std::array<int, 3> Value55 {1, 1, 1};                      // 55
    std::array<int, 3> Value56 {};                             // 56
    std::array<char, 3> Chars57 {};                            // 57: one byte per slot, stored as a string
    std::array<int, 3> Value58 {};                             // 58

private:
    // The current slot as an index; a slot outside 0..2 is put back to 0 first.
    std::size_t Slot();
    // Zeroes the members that a new slot and an erase both clear.
    void ClearSlotProgress(std::size_t s);

    template <typename Self, typename Visitor>
    static void VisitMembers(Self& s, Visitor& v)
    {
        v(s.World);           // 1
        v(s.Stage);           // 2
        v(s.SlotPlaySeconds); // 3
        v(s.ClearCount);      // 4
        v(s.Table5);          // 5
        v(s.SlotRecord);      // 6
        v(s.Money);           // 7
        v(s.TotalCoins);      // 8
        v(s.Table9);          // 9
        v(s.Value10);         // 10
        v(s.Value11);         // 11
        v(s.Value12);         // 12
        v(s.Value13);         // 13
        v(s.Table14);         // 14
        v(s.ClearMoney);      // 15
        v(s.Value16);         // 16
        v(s.Value17);         // 17
        v(s.Table18);         // 18
        // The clear counts are stored a second time; on reading, this copy wins.
        v(s.ClearCount);      // 19
        v(s.Value20);         // 20
        v(s.Value21);         // 21
        for (auto& table : s.Tables22To25)
            v(table);         // 22..25
        v(s.ProgressFlags);   // 26
        v(s.Table27);         // 27
        v(s.Floor);           // 28
        v(s.PlaceKind);       // 29
        v(s.Table30);         // 30
        v(s.Table31);         // 31
        v(s.Value32);         // 32
        v(s.DebugFlag);       // 33
        v(s.Table34);         // 34
        v(s.Table35);         // 35
        v(s.Table36);         // 36
        v(s.StageTimer);      // 37
        v(s.TalkCounters);    // 38
        v(s.Table39);         // 39
        for (auto& table : s.Tables40To47.Get())
            v(table);         // 40..47
        v(s.Table48);         // 48
        v(s.Table49);         // 49
        v(s.Table50);         // 50
        v(s.Texts51);         // 51
        v(s.Table52);         // 52
        v(s.Value53);         // 53
        v(s.Value54);         // 54
        v(s.Value55);         // 55
        v(s.Value56);         // 56
        v.Chars(s.Chars57);   // 57
        v(s.Value58);         // 58
    }
};

extern SaveData g_SaveData;
