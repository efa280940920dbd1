#include "actors/gimmicks/ColorBlock.hpp"

#include "actors/gimmicks/ColorSwitch.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/MakeArgb.hpp"

void ColorBlock::Update() { blockKind = phase != 0 ? 2 : 0; }

void ColorBlock::Draw()
{
    alpha = phase != 0 ? 255 : kOpenAlpha;
    DrawCellBySlot(kSheet, ColourCell(*this), x - g_StageCamera.ScrollX, y - g_StageCamera.ScrollY, kPriority, spin, 0,
                   0.5f, 0.5f, 1.0f, 1.0f, MakeArgb(alpha, red, green, blue), true);
}
