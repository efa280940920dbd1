/*
 * Swaps the heroine and the decoy when the panel is touched. Each update does nothing unless the
 * decoy is active. A strict overlap with either body then swaps their committed positions through
 * TeleportBody, flashes both, plays the warp sound and flags the panel removed. Draw shows one
 * fixed 32 px cell.
 */
#include "actors/collectibles/DecoiChange.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>

namespace {

constexpr int kObjectSheet = SheetSlot::kObjects;
constexpr std::uint16_t kPanelPriority = DrawPriority::kObjects;

void SwapFlash(const cPlayer& body)
{
    g_CharacterManager.CreateEffect({.x = body.x, .y = body.y, .kind = EffectKind::kParticle, .cell = 5, .scale = 2.0f,
                                     .scaleStep = 0.02f, .life = 30, .subtype = 5});
}

} // namespace

void DecoiChange::Update()
{
    cPlayer& her = cPlayerObj;
    cDecoi& decoy = cDecoiObj;
    if (!decoy.active)
        return;
    const OverlapBox box = BoxOf(*this);
    // Touching only along an edge does not trigger the swap.
    if (!OverlapsStrict(box, BoxOf(decoy)) && !OverlapsStrict(box, BoxOf(her)))
        return;

    // Her committed position is saved first, because TeleportBody overwrites it and the decoy must
    // then go to her old spot.
    const float herX = her.committedX;
    const float herY = her.committedY;
    TeleportBody(her, decoy.committedX, decoy.committedY);
    TeleportBody(decoy, herX, herY);
    SwapFlash(her);
    SwapFlash(decoy);
    cSEManager::Player(eSePlayer::DecoiWarp).Play();
    // Removed in the same update as the swap, so the panel works once.
    removed = 1;
}

void DecoiChange::Draw()
{
    // A 32x32 cell at (160, 224) of the object sheet, centred by the 16 px offsets.
    DrawRect({.slot = kObjectSheet, .srcX = 160.0f, .srcY = 224.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f - std::trunc(g_StageCamera.ScrollX),
              .dstY = std::trunc(y) - 16.0f - g_StageCamera.ScrollY, .dstWidth = 32.0f, .dstHeight = 32.0f,
              .priority = kPanelPriority});
}
