#include "actors/gimmicks/Yajirusi.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/MakeArgb.hpp"

#include <array>

namespace {

struct ArrowRow
{
    std::int32_t param;
    std::uint16_t cell;
};

// Parameter (number-pad direction) | cell.
constexpr std::array<ArrowRow, 4> kArrows {{
    {2, 0},
    {4, 1},
    {6, 2},
    {8, 3},
}};

} // namespace

void Yajirusi::Draw()
{
    for (const ArrowRow& row : kArrows)
        if (row.param == param)
            cell = row.cell;
    DrawCellBySlot(kSheet, cell, x - g_StageCamera.ScrollX, y - g_StageCamera.ScrollY, kPriority, 0, 0, 0.5f, 0.5f,
                   scale * 1.5f, scale * 1.5f, MakeArgb(255, red, green, blue), true);
}
