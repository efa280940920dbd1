/*
 * Moves a staff-roll stand half a tile left once, then draws the stand and, on top of it, the
 * figure cell named by its parameter, at an offset looked up per figure.
 */
#include "actors/gimmicks/StaffRollObj.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <array>

namespace {

struct FigureRow
{
    std::int32_t param;
    float offsetX;
    float offsetY;
};

// Figure (cell = param) | offset from the stand's centre. Any other figure: (-15, -10).
constexpr std::array<FigureRow, 8> kFigures {{
    {4, -1.0f, -10.0f},
    {5, -20.0f, -10.0f},
    {6, -15.0f, 0.0f},
    {7, 0.0f, 0.0f},
    {8, 0.0f, 0.0f},
    {9, 0.0f, 0.0f},
    {10, 0.0f, -10.0f},
    {11, 0.0f, 0.0f},
}};
constexpr float kDefaultOffsetX = -15.0f;
constexpr float kDefaultOffsetY = -10.0f;

} // namespace

void StaffRollObj::Action()
{
    // SetUpDone is the stage file's p4, so a nonzero p4 in the stage file means the move never
    // runs.
    if (SetUpDone() != 0.0f)
        return;
    SetPosition(x - 16.0f, y);
    SetUpDone() = 1.0f;
}

void StaffRollObj::Draw()
{
    float ox = kDefaultOffsetX;
    float oy = kDefaultOffsetY;
    // A linear scan of the table; a parameter not listed keeps (-15, -10). For example, param 5
    // draws its figure 20 px left of and 10 px above the stand's centre.
    for (const FigureRow& row : kFigures)
        if (row.param == param) {
            ox = row.offsetX;
            oy = row.offsetY;
        }
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    const std::uint32_t colour = MakeArgb(255, red, green, blue);
    DrawCell({.slot = kSheet, .cell = 0, .x = sx, .y = sy, .priority = kPriority, .scaleX = scale, .scaleY = scale,
              .colour = colour});
    DrawCell({.slot = kSheet, .cell = param, .x = sx + ox, .y = sy + oy, .priority = kPriority, .scaleX = scale,
              .scaleY = scale, .colour = colour});
}
