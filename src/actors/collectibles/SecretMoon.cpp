#include "actors/collectibles/SecretMoon.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/cStageCamera.hpp"

#include <cstdint>

namespace {

constexpr SoundEffectId kCollectSound = 18;
constexpr std::int32_t kCollectHitStop = 5;
constexpr float kCollectorScale = 2.0f;
constexpr std::int32_t kSpinPerDraw = 100;
constexpr int kMoonSheet = 248;
constexpr int kMoonCell = 0;
constexpr std::uint16_t kMoonPriority = DrawPriority::kEffects;
constexpr std::uint32_t kMoonColour = 0xFF404040u;

} // namespace

void SecretMoon::StrikeMoonPose(cPlayer& body)
{
    // Unlike a plain change of animation, the frame runs on only when the body had already
    // settled into its current animation (its previous id equal to the current one).
    const bool settled = body.previousAnimationId == body.animationId;
    const std::int32_t pose = (static_cast<std::uint32_t>(body.animationId) & 1u) != 0 ? 17 : 16;
    body.previousAnimationId = body.animationId;
    if (!settled)
        body.animationFrame = 0;
    body.animationId = pose;
}

void SecretMoon::Update()
{
    const cStageScene& view = g_StageScene;
    if (!(x + halfSizeX > view.ViewLeft && view.ViewRight > x - halfSizeX && y + halfSizeY > view.ViewTop
          && view.ViewBottom > y - halfSizeY))
        return;

    // The heroine is tested first: a piece both bodies touch in one frame is gone by the time
    // the mirrored body is tested, so it counts once.
    cPlayer* collector = nullptr;
    const OverlapBox box = BoxOf(*this);
    if (OverlapsStrict(box, BoxOf(cPlayerObj)) && !removed)
        collector = &cPlayerObj;
    else if (cBinarySlimeObj.active && cBinarySlimeObj.movementMode == 0 && OverlapsStrict(box, BoxOf(cBinarySlimeObj))
             && !removed)
        collector = &cBinarySlimeObj;
    if (!collector)
        return;

    cSEManager::Play(kCollectSound);
    removed = 1;
    ++g_StageScene.MoonsCollected;
    SpawnMoonBurst(x, y);
    StrikeMoonPose(*collector);
    cPlayerObj.scaleX = kCollectorScale;
    cPlayerObj.scaleY = kCollectorScale;
    g_StageScene.HitStopTimer = kCollectHitStop;
}

void SecretMoon::Draw()
{
    spin = static_cast<std::int32_t>(static_cast<std::uint32_t>(spin) + static_cast<std::uint32_t>(kSpinPerDraw));
    if (subCounter % 10 == 0) {
        const int a = Brimel::RandBelow(65537u);
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = 1.0f, .angle = a,
                                         .scale = 0.8f, .life = 40});
    }
    DrawCell({.slot = kMoonSheet, .cell = kMoonCell, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kMoonPriority, .angle = spin, .colour = kMoonColour});
}
