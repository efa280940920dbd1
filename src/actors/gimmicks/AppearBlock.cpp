#include "actors/gimmicks/AppearBlock.hpp"

#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"

void AppearBlock::Update()
{
    blockKind = param == 0 ? 0 : (param == 1 ? 2 : blockKind);
    UpdateHitBox();
}

void AppearBlock::Draw()
{
    DrawSwitchedBlock(*this, 128.0f, 160.0f, param == 0 ? kAbsentColour : 0xFFFFFFFFu);
}

void DrawSwitchedBlock(const cEnemyObjectBase& block, float srcX, float srcY, std::uint32_t colour)
{
    DrawRectBySlot(AppearBlock::kSheet, srcX, srcY, 32.0f, 32.0f, block.x - g_StageCamera.ScrollX - 16.0f,
                   block.y - g_StageCamera.ScrollY - 16.0f, 32.0f, 32.0f, AppearBlock::kPriority, block.spin, 0.5f, 0.5f,
                   colour, 0);
}
