/*
 * Makes the appear block solid or open from its param each frame, and draws it faint while open.
 */
#include "actors/gimmicks/AppearBlock.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

void AppearBlock::Update()
{
    // Param 0 opens the block and param 1 makes it solid. Any other param keeps its current block
    // kind.
    SetBlockKind(param == 0 ? 0 : (param == 1 ? 2 : blockKind));
    UpdateHitBox();
}

void AppearBlock::Draw()
{
    // While open (param 0) the block is drawn in the faint absent colour, and otherwise in opaque
    // white.
    DrawSwitchedBlock(*this, 128.0f, 160.0f, param == 0 ? kAbsentColour : 0xFFFFFFFFu);
}

void DrawSwitchedBlock(const cEnemyObjectBase& block, float srcX, float srcY, std::uint32_t colour)
{
    DrawRect({.slot = AppearBlock::kSheet, .srcX = srcX, .srcY = srcY, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = block.x - g_StageCamera.ScrollX - 16.0f, .dstY = block.y - g_StageCamera.ScrollY - 16.0f,
              .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = AppearBlock::kPriority, .angle = block.spin,
              .colour = colour});
}
