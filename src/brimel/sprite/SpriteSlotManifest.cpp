/*
 * Looks slots up in the manifest tables by a linear scan. A definition slot finds its own row
 * first, and a shared slot finds its owner's row. Image slots come from their own table, and the
 * definition itself is found through FindSpriteSheetDef.
 */
#include "brimel/sprite/SpriteSlotManifest.hpp"

const SpriteSlotRow* FindSpriteSlotRow(int slot)
{
    for (const SpriteSlotRow& row : kSpriteSlotManifest)
        if (row.slot == slot)
            return &row;
    // Reached only when the slot has no row of its own, so slot 59 gets the row of slot 58.
    for (const SpriteSharedSlotRow& shared : kSpriteSharedSlots)
        if (shared.slot == slot)
            return FindSpriteSlotRow(shared.ownerSlot);
    return nullptr;
}

SpriteSheetDef* SpriteSheetDefForSlot(int slot)
{
    const SpriteSlotRow* row = FindSpriteSlotRow(slot);
    return row ? FindSpriteSheetDef(row->file, row->record) : nullptr;
}

const char* SpriteImagePathForSlot(int slot)
{
    for (const SpriteImageRow& row : kSpriteImageManifest)
        if (row.slot == slot)
            return row.path;
    return nullptr;
}
