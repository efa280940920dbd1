#include "actors/gimmicks/BrakeBlock.hpp"

#include "actors/gimmicks/ChangingBlocks.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

namespace {

// The shot kinds that break it.
constexpr std::int32_t kBreakingShotA = 8;
constexpr std::int32_t kBreakingShotB = 9;

} // namespace

void BrakeBlock::Update()
{
    HitByPlayerBullets();
    HitByEnemyBullets();
    if (touchedTag != kBreakingShotA && touchedTag != kBreakingShotB)
        return;
    cSEManager::Player(eSePlayer::BrakeBlock).Play();
    removed = 1;
    // Gone means gone for everything that tests solid objects: shots and other objects test the
    // block kind, not the removed flag.
    SetBlockKind(0);
    g_StageWorld.SetGridCell(tileColumn, tileRow, 0);
    for (int k = 0; k < 4; ++k)
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kPuffOnHeroine, .speed = 5.0f,
                                         .angle = RandomBlockAngle(), .cell = 3});
}

void BrakeBlock::Draw()
{
    DrawCell({.slot = kSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kPriority, .scaleX = scale * 1.5f, .scaleY = scale * 1.5f,
              .colour = MakeArgb(255, red, green, blue)});
}
