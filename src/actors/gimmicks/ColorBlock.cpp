/*
 * Turns the colour block's state into collision and looks. State 1 sets block kind 2 and draws
 * fully opaque; state 0 sets kind 0 and draws at alpha 80, in the cell ColourCell picks.
 */
#include "actors/gimmicks/ColorBlock.hpp"

#include "actors/gimmicks/ColorSwitch.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

void ColorBlock::Update() { SetBlockKind(phase != 0 ? 2 : 0); }

void ColorBlock::Draw()
{
    alpha = phase != 0 ? 255 : kOpenAlpha;
    DrawCell({.slot = kSheet, .cell = ColourCell(*this), .x = x - g_StageCamera.ScrollX,
              .y = y - g_StageCamera.ScrollY, .priority = kPriority, .angle = spin,
              .colour = MakeArgb(alpha, red, green, blue)});
}
