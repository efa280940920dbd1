#include "actors/collectibles/DecoiChange.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/CharacterManager.hpp"

#include <cmath>

namespace {

constexpr int kObjectSheet = 21;
constexpr std::uint16_t kPanelPriority = 40267;

void SwapFlash(const cPlayer& body)
{
    g_CharacterManager.CreateEffect(body.x, body.y, 1, 0.0f, 0, 5, 255, 0.0f, 2.0f, 0.02f, 30, 5);
}

} // namespace

void DecoiChange::Update()
{
    cPlayer& her = cPlayerObj;
    cDecoi& decoy = cDecoiObj;
    if (!decoy.active)
        return;
    const OverlapBox box = BoxOf(*this);
    if (!OverlapsStrict(box, BoxOf(decoy)) && !OverlapsStrict(box, BoxOf(her)))
        return;

    const float herX = her.committedX;
    const float herY = her.committedY;
    TeleportBody(her, decoy.committedX, decoy.committedY);
    TeleportBody(decoy, herX, herY);
    SwapFlash(her);
    SwapFlash(decoy);
    cSEManager::Player(eSePlayer::DecoiWarp).Play();
    removed = 1;
}

void DecoiChange::Draw()
{
    DrawRectBySlot(kObjectSheet, 160.0f, 224.0f, 32.0f, 32.0f, x - 16.0f - std::trunc(g_StageCamera.ScrollX),
                   std::trunc(y) - 16.0f - g_StageCamera.ScrollY, 32.0f, 32.0f, kPanelPriority, 0, 0.5f, 0.5f,
                   0xFFFFFFFFu, 0);
}
