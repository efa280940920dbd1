/*
 * Draws the arrow sign: Draw maps the number-pad param to a cell through a four-row table, then
 * draws that cell at 1.5 times its scale, tinted by its red, green and blue fields.
 */
#include "actors/gimmicks/Yajirusi.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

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
    DrawCell({.slot = kSheet, .cell = cell, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kPriority, .scaleX = scale * 1.5f, .scaleY = scale * 1.5f,
              .colour = MakeArgb(255, red, green, blue)});
}
