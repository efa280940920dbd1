/*
 * Moves bodies between teleport points on the same channel. In phase 0 a point tests the heroine
 * and whichever of the decoy and mirrored body are active. A body it overlaps is moved to every
 * other point of stored kind 31 that shares its `param` and lies inside the view shrunk by 12 px.
 * Each receiving point goes to phase 1 and reopens only when no body overlaps it. Draw layers a
 * base picture and a spinning ring, both chosen by channel.
 */
#include "actors/collectibles/WarpPoint.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <cmath>

namespace {

constexpr int kObjectSheet = SheetSlot::kObjects;
constexpr std::uint16_t kPointPriority = DrawPriority::kObjects;
constexpr std::int32_t kSpinStep = 0x800;

// The view is shrunk by kViewInset on every side, and the partner's box must overlap it strictly.
bool InShrunkView(const cEnemyObjectBase& o)
{
    const cStageScene& v = g_StageScene;
    const float inset = WarpPoint::kViewInset;
    return o.boxRight > v.ViewLeft + inset && v.ViewRight - inset > o.boxLeft && o.boxBottom > v.ViewTop + inset
        && v.ViewBottom - inset > o.boxTop;
}

void ArrivalFlash(float x, float y)
{
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .cell = 5, .scale = 2.0f,
                                     .scaleStep = 0.02f, .life = 30, .subtype = 5});
}

} // namespace

void WarpPoint::Update()
{
    const OverlapBox box = BoxOf(*this);
    cPlayer& her = cPlayerObj;
    cDecoi& decoy = cDecoiObj;
    cBinarySlime& mirrored = cBinarySlimeObj;

    if (phase == 0) {
        // Inactive bodies become null entries and are skipped.
        const std::array<cPlayer*, 3> bodies {&her, decoy.active ? &decoy : nullptr,
                                              mirrored.active ? &mirrored : nullptr};
        for (cPlayer* body : bodies) {
            if (!body || !OverlapsStrict(box, BoxOf(*body)))
                continue;
            CharacterManager& manager = g_CharacterManager;
            // Index loop: every partner of the channel in list order; the body ends on the last.
            for (std::size_t i = 0; i < manager.objects.size(); ++i) {
                cEnemyObjectBase& target = *manager.objects[i];
                // Skips this point itself, other kinds, other channels and partners too near or
                // past the view's edge.
                if (target.id == id || target.kind != kStoredKind || target.param != param || !InShrunkView(target))
                    continue;
                // Each match moves the body again. With two visible partners the body passes
                // through the first and ends on the later one in the list, and both partners are
                // closed and flashed.
                TeleportBody(*body, target.x, target.y);
                // Closing the partner stops it from sending the arriving body straight back.
                target.phase = 1;
                ResetPhaseCounters(target);
                cSEManager::Player(eSePlayer::DecoiWarp).Play();
                ArrivalFlash(target.x, target.y);
                // The departure flash repeats once per matched partner.
                ArrivalFlash(x, y);
            }
        }
    } else if (phase == 1) {
        // Closed while any body that could be carried away again stands on it; the mirrored
        // body counts too, or it would be thrown between the pair every other frame.
        const bool herOn = OverlapsStrict(box, BoxOf(her));
        // A body counts only while active, like in the phase 0 test.
        const bool decoyOn = decoy.active && OverlapsStrict(box, BoxOf(decoy));
        const bool mirroredOn = mirrored.active && OverlapsStrict(box, BoxOf(mirrored));
        if (!herOn && !decoyOn && !mirroredOn) {
            phase = 0;
            ResetPhaseCounters(*this);
        }
    }
}

void WarpPoint::Draw()
{
    // Advanced by 0x800, a thirty-second of a turn, on draws where subCounter is a multiple of 8.
    // Unsigned addition lets the angle wrap.
    if (subCounter % 8 == 0)
        spin = static_cast<std::int32_t>(static_cast<std::uint32_t>(spin) + static_cast<std::uint32_t>(kSpinStep));
    // A stage may give any channel; the source rectangle is worked out without overflow.
    const std::int64_t channel = param;
    // Worked example: channel 0 takes its base from x 128 and its ring from 160. Channel 1 takes
    // them from 192 and 224.
    const float baseX = static_cast<float>((channel + 2) * 64);
    const float ringX = static_cast<float>(channel * 64 + 160);
    const float dstX = x - 16.0f - std::trunc(g_StageCamera.ScrollX);
    const float dstY = std::trunc(y) - 16.0f - g_StageCamera.ScrollY;
    DrawRect({.slot = kObjectSheet, .srcX = baseX, .srcY = 96.0f, .srcWidth = 32.0f, .srcHeight = 32.0f, .dstX = dstX,
              .dstY = dstY, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPointPriority});
    // The ring is drawn over the base at the same spot and turned by `spin`.
    DrawRect({.slot = kObjectSheet, .srcX = ringX, .srcY = 96.0f, .srcWidth = 32.0f, .srcHeight = 32.0f, .dstX = dstX,
              .dstY = dstY, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPointPriority, .angle = spin});
}
