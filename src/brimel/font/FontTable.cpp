/*
 * Free functions over g_FontTable that bound-check every slot index, so an index outside the table
 * gives null, false or no action instead of indexing the vector.
 */
#include "brimel/font/FontTable.hpp"

namespace Brimel {

void CreateFontSlots() { g_FontTable.resize(kFontSlotCount); }

CFontSprite2D* GetFont(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= g_FontTable.size())
        return nullptr;
    return g_FontTable[static_cast<std::size_t>(slot)].get();
}

void DeleteFont(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_FontTable.size())
        g_FontTable[static_cast<std::size_t>(slot)].reset();
}

bool LoadFontIntoSlot(int slot, const std::string& path, const char* pageExtension)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= g_FontTable.size())
        return false;
    // The old font is deleted before the new one loads, so a failed load leaves the slot empty
    // rather than keeping the previous font.
    DeleteFont(slot);
    auto font = std::make_unique<CFontSprite2D>();
    if (!font->Load(path, pageExtension))
        return false;
    g_FontTable[static_cast<std::size_t>(slot)] = std::move(font);
    return true;
}

void DeleteAllFonts()
{
    for (auto& font : g_FontTable)
        font.reset();
    g_FontTable.clear();
}

} // namespace Brimel
