/*
 * Converts the installation-wide record to and from globalsave.dat in the save folder. Encode and
 * Decode share one member order through PackMembers and Unpack. Load converts into a fresh record
 * and keeps it only on Loaded, then normalises it and passes SlotCursor to the save-slot link.
 */
#include "app/GlobalSaveData.hpp"

#include "app/AppGlobals.hpp"
#include "app/SaveData.hpp"
#include "app/SaveFileWriter.hpp"

#include <algorithm>
#include <utility>

namespace {
const char* const kFileName = "globalsave.dat";
}

std::string GlobalSaveData::Encode() const
{
    SaveFileWriter writer(kSaveFileVersion, kMemberCount);
    PackMembers(writer);
    return std::string(writer.Data(), writer.Size());
}

eSaveLoadResult GlobalSaveData::Decode(const unsigned char* data, std::size_t size, std::string& error)
{
    return SaveFile::Decode(data, size, *this, error);
}

void GlobalSaveData::Normalise()
{
    SeVolume = std::clamp(SeVolume, 0, 100);
    BgmVolume = std::clamp(BgmVolume, 0, 100);
    ThirdVolume = std::clamp(ThirdVolume, 0, 100);
    // An out-of-range mode falls back to 2, which the header's table gives as 640x480 windowed;
    // for example, a stored 7 becomes 2.
    if (ScreenSizeMode < 0 || ScreenSizeMode > 3)
        ScreenSizeMode = 2;
    if (SlotCursor < 0 || SlotCursor > 2)
        SlotCursor = 0;
}

eSaveLoadResult GlobalSaveData::Load()
{
    // Fields the file does not reach keep their initial values, not what this run changed.
    GlobalSaveData fresh;
    const eSaveLoadResult result = SaveFile::Load(g_SaveFolder + kFileName, fresh);
    if (result != eSaveLoadResult::Loaded)
        return result;
    *this = std::move(fresh);
    Normalise();
    if (Links.setSlotScreenRow)
        Links.setSlotScreenRow(SlotCursor);
    return result;
}

bool GlobalSaveData::Save()
{
    // This comes before Encode, so the written file names the slot in use.
    SystemTable[0][0] = g_SaveData.CurrentSlot;
    return SaveFile::Write(g_SaveFolder + kFileName, Encode());
}
