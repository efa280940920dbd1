#include "app/SaveData.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveFileWriter.hpp"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <type_traits>
#include <utility>

SaveData g_SaveData;
SaveData::LinkTable SaveData::Links;

namespace {

const char* const kFileName = "save.dat";

// Zeroes one slot's part of a per-slot table in place (some parts are larger than a stack
// temporary should be).
template <typename Table>
void ZeroSlot(Table& table, std::size_t s)
{
    auto& part = table[s];
    static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(part)>>);
    std::memset(static_cast<void*>(&part), 0, sizeof part);
}

template <typename Table>
void CopySlotPart(Table& table, std::size_t from, std::size_t to)
{
    table[to] = table[from];
}

bool IsSlot(int slot) { return slot >= 0 && slot < SaveData::kSlotCount; }

} // namespace

std::size_t SaveData::Slot()
{
    if (!IsSlot(CurrentSlot))
        CurrentSlot = 0;
    return static_cast<std::size_t>(CurrentSlot);
}

void SaveData::SelectSlot(int slot) { CurrentSlot = IsSlot(slot) ? slot : 0; }

std::string SaveData::Encode() const
{
    SaveFileWriter writer(kSaveFileVersion, kMemberCount);
    PackMembers(writer);
    return std::string(writer.Data(), writer.Size());
}

eSaveLoadResult SaveData::Decode(const unsigned char* data, std::size_t size, std::string& error)
{
    return SaveFile::Decode(data, size, *this, error);
}

eSaveLoadResult SaveData::Load()
{
    const std::string path = g_SaveFolder + kFileName;
    // Converting into a copy keeps the record whole when the file fails half-way through. The
    // copy (a megabyte) is not made for nothing on a first run, which has no file to convert.
    eSaveLoadResult result = eSaveLoadResult::Missing;
    std::unique_ptr<SaveData> loaded;
    if (SaveFile::HasContent(path)) {
        loaded = std::make_unique<SaveData>(*this);
        result = SaveFile::Load(path, *loaded);
    }
    if (result == eSaveLoadResult::Missing) {
        NewSlot();
        return result;
    }
    if (result != eSaveLoadResult::Loaded)
        return result;
    *this = std::move(*loaded);

    const std::size_t s = Slot();
    SlotRecord[s][20] = Table34[s][0];
    SlotRecord[s][21] = Table34[s][1];
    SlotRecord[s][30] = Table35[s][0];
    SlotRecord[s][31] = Table35[s][1];
    SlotRecord[s][40] = Table36[s][0];
    SlotRecord[s][41] = Table36[s][1];
    if (Links.setStageSceneStage)
        Links.setStageSceneStage(World[s], Stage[s]);
    return result;
}

bool SaveData::Save()
{
    const std::size_t s = Slot();
    Money[s] = LiveMoney;

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    SlotRecord[s][0] = local.tm_year + 1900;
    SlotRecord[s][1] = local.tm_mon + 1;
    SlotRecord[s][2] = local.tm_mday;

    // In the title no stage is in play, so the slot keeps the stage it was saved in.
    if (g_GameScene != eGameScene::Title && Links.getStageSceneStage) {
        int world = World[s];
        int stage = Stage[s];
        Links.getStageSceneStage(world, stage);
        World[s] = world;
        Stage[s] = stage;
    }

    const bool saved = SaveFile::Write(g_SaveFolder + kFileName, Encode());
    const bool globalSaved = g_GlobalSaveData.Save();
    // The record keeps the progress either way (loading takes the unwritten bytes while they are
    // newer than the file) and the next save tries again; the player is told meanwhile.
    if (Links.afterSave)
        Links.afterSave(saved && globalSaved);
    return saved && globalSaved;
}

void SaveData::ClearSlotProgress(std::size_t s)
{
    ZeroSlot(World, s);
    ZeroSlot(Stage, s);
    ZeroSlot(SlotPlaySeconds, s);
    ZeroSlot(ClearCount, s);
    ZeroSlot(Table5.Get(), s);
    ZeroSlot(SlotRecord, s);
    ZeroSlot(Money, s);
    ZeroSlot(Table9, s);
    ZeroSlot(Value10, s);
    ZeroSlot(Value11, s);
    ZeroSlot(Table14.Get(), s);
    ZeroSlot(ClearMoney, s);
    ZeroSlot(Value16, s);
    ZeroSlot(Value17, s);
    ZeroSlot(Table18, s);
    for (auto& table : Tables22To25)
        ZeroSlot(table, s);
    ZeroSlot(ProgressFlags, s);
    ZeroSlot(Table27, s);
    ZeroSlot(Floor, s);
    ZeroSlot(Table30, s);
    ZeroSlot(Table31, s);
    ZeroSlot(Table34, s);
    ZeroSlot(Table35, s);
    ZeroSlot(Table36, s);
    ZeroSlot(StageTimer, s);
    ZeroSlot(Table39, s);
    ZeroSlot(Table52, s);
    ZeroSlot(Value58, s);
}

void SaveData::NewSlot()
{
    if (Links.resetPlayer)
        Links.resetPlayer();
    // The heroine's life reset empties the purse; done here as well so that a new slot is
    // complete even before the player exists.
    LiveMoney = 0;
    const std::size_t s = Slot();
    ClearSlotProgress(s);
    Chars57[s] = 0;
    DebugFlag[s] = g_GlobalSaveData.DebugFlag;
}

bool SaveData::EraseSlot(int slot)
{
    if (!IsSlot(slot))
        return false;
    const auto e = static_cast<std::size_t>(slot);
    ClearSlotProgress(e);
    ZeroSlot(Value53, e);
    ZeroSlot(Value54, e);
    return Save();
}

bool SaveData::CopySlot(int from, int to)
{
    if (!IsSlot(from) || !IsSlot(to))
        return false;
    const auto a = static_cast<std::size_t>(from);
    const auto b = static_cast<std::size_t>(to);
    CopySlotPart(World, a, b);
    CopySlotPart(Stage, a, b);
    CopySlotPart(SlotPlaySeconds, a, b);
    CopySlotPart(SlotRecord, a, b);
    CopySlotPart(Money, a, b);
    CopySlotPart(Value10, a, b);
    CopySlotPart(Value11, a, b);
    CopySlotPart(ClearMoney, a, b);
    CopySlotPart(Value16, a, b);
    CopySlotPart(Value17, a, b);
    CopySlotPart(Table18, a, b);
    CopySlotPart(Table30, a, b);
    CopySlotPart(Table34, a, b);
    CopySlotPart(Table35, a, b);
    CopySlotPart(Table36, a, b);
    CopySlotPart(StageTimer, a, b);
    CopySlotPart(Table39, a, b);
    CopySlotPart(Table52, a, b);
    CopySlotPart(Value53, a, b);
    CopySlotPart(Value54, a, b);
    CopySlotPart(Value58, a, b);
    return Save();
}

void SaveData::TickMoneyDisplay()
{
    const std::size_t s = Slot();
    // 64-bit so that a stored amount near the int limits cannot overflow the thresholds.
    std::int64_t m = Money[s];
    const std::int64_t v = LiveMoney;
    if (m < v) {
        if (m < v - 400)
            m += 27;
        if (m < v - 50)
            m += 9;
        if (m < v - 10)
            m += 3;
        m += 1;
    } else if (m > v) {
        if (m > v + 400)
            m -= 27;
        if (m > v + 50)
            m -= 9;
        if (m > v + 10)
            m -= 3;
        m -= 1;
    }
    Money[s] = static_cast<int>(m);
}

void SaveData::AddClear(int slot, int world, int stage)
{
    if (!IsSlot(slot) || world < 0 || world >= 20 || stage < 0 || stage >= 20)
        return;
    std::uint16_t& count = ClearCount[static_cast<std::size_t>(slot)][static_cast<std::size_t>(world)]
                                     [static_cast<std::size_t>(stage)];
    if (count < 0xFFFF)
        ++count;
}
