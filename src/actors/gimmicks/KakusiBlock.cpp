/*
 * Reveals the hidden block when the heroine or the mirrored body hits it from below. On its first
 * update it sizes itself from param. A hit makes it solid, plays a sound, bursts sparks and sets
 * the heroine just under it. Draw picks the hidden or revealed picture and stretches it across
 * param tiles.
 */
#include "actors/gimmicks/KakusiBlock.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/ChangingBlocks.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr SoundEffectId kRevealSound = 23;
constexpr std::int32_t kSolid = 2;
// Where the heroine is set after a reveal: this far below the block's bottom.
constexpr float kBelow = 7.0f;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

bool KakusiBlock::HitFromBelow(const cPlayer& body) const
{
    // The head must be within 5 px plus this frame's upward speed of the bottom edge. At vy -3
    // that means from 8 px under the bottom edge up to the edge itself.
    return !body.onGround && body.committedX >= boxLeft && body.committedX <= boxRight && body.vy < 0.0f
        && body.HitBox.top >= boxBottom - 5.0f + body.vy && body.HitBox.top <= boxBottom;
}

void KakusiBlock::Update()
{
    if (!widthSet) {
        SetUpBlockWidth(*this, param);
        widthSet = 1;
    }
    if (phase == kRevealed)
        return;
    const bool heroine = HitFromBelow(cPlayerObj);
    // The mirrored body is tested only when the heroine did not hit.
    if (!heroine && !HitFromBelow(cBinarySlimeObj))
        return;
    cSEManager::Play(kRevealSound);
    phase = kRevealed;
    SpawnBlockBurst(*this);
    if (heroine)
        cPlayerObj.y = boxBottom + kBelow;
    SetBlockKind(kSolid);
}

void KakusiBlock::Draw()
{
    // Draws one 32 px source tile stretched to param tiles wide, from the left edge set by the
    // half width.
    DrawRect({.slot = kSheet, .srcX = phase == kRevealed ? 288.0f : 256.0f, .srcY = 288.0f, .srcWidth = 32.0f,
              .srcHeight = 32.0f, .dstX = x - halfSizeX - g_StageCamera.ScrollX,
              .dstY = y - 16.0f - g_StageCamera.ScrollY, .dstWidth = 32.0f * static_cast<float>(param),
              .dstHeight = 32.0f, .priority = kPriority, .angle = spin, .colour = kOpaqueWhite});
}
