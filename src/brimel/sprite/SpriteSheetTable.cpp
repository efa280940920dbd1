/*
 * Keeps the resizable table of sprite sheets and provides slot-indexed wrappers that check the
 * slot before reaching a sheet.
 */
#include "brimel/sprite/SpriteSheetTable.hpp"

#include "platform/Platform.hpp"

// A negative count empties the table. Growing or shrinking may move the sheets, so pointers from
// SpriteSheetAt do not survive a resize.
void SetSpriteSheetCount(int count) { SpriteSheetTable.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

CSpriteSheet* SpriteSheetAt(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= SpriteSheetTable.size())
        return nullptr;
    return &SpriteSheetTable[static_cast<std::size_t>(slot)];
}

// A sheet with a definition reports the cell's full (untrimmed) size. Otherwise it asks the
// platform for the size of that draw handle's image, and fails when no platform is installed.
bool GetSpriteCellSize(int slot, int& width, int& height, int cell)
{
    const CSpriteSheet* sheet = SpriteSheetAt(slot);
    if (!sheet || sheet->IsEmpty() || cell < 0)
        return false;
    if (sheet->definition) {
        if (static_cast<std::size_t>(cell) >= sheet->definition->cells.size())
            return false;
        const SpriteCell& c = sheet->definition->cells[static_cast<std::size_t>(cell)];
        width = c.fullWidth;
        height = c.fullHeight;
        return true;
    }
    if (static_cast<std::size_t>(cell) >= sheet->drawHandles.size() || !platform::IsInstalled())
        return false;
    return platform::Graphics().GetImageSize(sheet->drawHandles[static_cast<std::size_t>(cell)], width, height);
}

bool DrawRect(const RectDraw& r)
{
    const CSpriteSheet* sheet = SpriteSheetAt(r.slot);
    return sheet && sheet->DrawRect(r);
}

bool DrawCell(const CellDraw& c)
{
    const CSpriteSheet* sheet = SpriteSheetAt(c.slot);
    return sheet && sheet->DrawCell(c);
}

// Each sheet is unloaded before the table is cleared, and shrink_to_fit then asks the vector to
// give up its storage.
void ReleaseSpriteSheetTable()
{
    for (CSpriteSheet& sheet : SpriteSheetTable)
        sheet.Unload();
    SpriteSheetTable.clear();
    SpriteSheetTable.shrink_to_fit();
}
