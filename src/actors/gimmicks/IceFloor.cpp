#include "actors/gimmicks/IceFloor.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"

void IceFloor::Draw()
{
    DrawRectBySlot(kSheet, 512.0f, 704.0f, 32.0f, 32.0f, x - g_StageCamera.ScrollX - 16.0f,
                   y - g_StageCamera.ScrollY - 16.0f, 32.0f, 32.0f, kPriority, 0, 0.5f, 0.5f, 0xFFFFFFFFu, 0);
}
