/*
 * Draws one 32 px ice tile from x 512, y 704 of the object sheet, centred on the floor and shifted
 * by the camera scroll.
 */
#include "actors/gimmicks/IceFloor.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

void IceFloor::Draw()
{
    DrawRect({.slot = kSheet, .srcX = 512.0f, .srcY = 704.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - g_StageCamera.ScrollX - 16.0f, .dstY = y - g_StageCamera.ScrollY - 16.0f, .dstWidth = 32.0f,
              .dstHeight = 32.0f, .priority = kPriority});
}
