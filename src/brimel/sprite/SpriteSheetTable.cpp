#include "brimel/sprite/SpriteSheetTable.hpp"

#include "platform/Platform.hpp"

void SetSpriteSheetCount(int count) { SpriteSheetTable.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

CSpriteSheet* SpriteSheetAt(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= SpriteSheetTable.size())
        return nullptr;
    return &SpriteSheetTable[static_cast<std::size_t>(slot)];
}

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

bool DrawRectBySlot(int slot, float srcX, float srcY, float srcWidth, float srcHeight, float dstX, float dstY,
                    float dstWidth, float dstHeight, std::uint16_t priority, std::int32_t angle, float centreX,
                    float centreY, std::uint32_t colour, int flip)
{
    const CSpriteSheet* sheet = SpriteSheetAt(slot);
    return sheet
        && sheet->DrawRect(srcX, srcY, srcWidth, srcHeight, dstX, dstY, dstWidth, dstHeight, priority, angle, centreX,
                           centreY, colour, flip);
}

bool DrawCellBySlot(int slot, int cell, float x, float y, std::uint16_t priority, std::int32_t angle, int flip,
                    float centreX, float centreY, float scaleX, float scaleY, std::uint32_t colour, bool centred,
                    float startX, float startY, float endX, float endY)
{
    const CSpriteSheet* sheet = SpriteSheetAt(slot);
    return sheet
        && sheet->DrawCell(cell, x, y, priority, angle, flip, centreX, centreY, scaleX, scaleY, colour, centred, startX,
                           startY, endX, endY);
}

void ReleaseSpriteSheetTable()
{
    for (CSpriteSheet& sheet : SpriteSheetTable)
        sheet.Unload();
    SpriteSheetTable.clear();
    SpriteSheetTable.shrink_to_fit();
}
