/*
 * Each update tries to throw the heroine, then the active decoy, then the active mirrored body,
 * each with its own latch. A thrown body is stopped and set on the truncated centre. It takes the
 * panel's angle as its slide direction and the panel's speed as its forced frames, and its mode
 * becomes slide (6).
 */
#include "actors/gimmicks/MoveArrow.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>

namespace {

constexpr SoundEffectId kThrowSound = 34;
// A body grazing the panel by this much or less is not in it.
constexpr float kGraze = 2.0f;
constexpr std::int32_t kModeSlide = 6;

} // namespace

bool MoveArrow::Holds(const cPlayer& body) const
{
    const cPlayer::Box& b = body.HitBox;
    // For a panel spanning x 0 to 64, a body's right edge must pass 2 and its left edge must stay
    // below 62.
    return b.top <= boxBottom - kGraze && b.bottom >= boxTop + kGraze && b.right > boxLeft + kGraze
        && b.left < boxRight - kGraze;
}

bool MoveArrow::Throw(cPlayer& body, std::uint8_t& latch)
{
    // Leaving the panel clears the latch, and only that rearms the panel for the next entry.
    if (!Holds(body)) {
        latch = 0;
        return false;
    }
    if (latch)
        return false;
    latch = 1;
    cSEManager::Play(kThrowSound);
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kShockRing, .alpha = 240, .scale = 0.1f,
                                     .scaleStep = 0.1f});
    body.vx = 0.0f;
    body.vy = 0.0f;
    body.Teleport(std::trunc(x), std::trunc(y));
    body.slideDirection = angle;
    // The conversion saturates, so a stage speed beyond the int range still gives a bounded frame
    // count.
    body.forcedFrames = Brimel::SaturatingFloatToInt(speed);
    return true;
}

void MoveArrow::Update()
{
    if (Throw(cPlayerObj, heroineLatch))
        cPlayerObj.movementMode = kModeSlide;
    if (cDecoiObj.active && Throw(cDecoiObj, decoyLatch))
        cDecoiObj.decoyMode = kModeSlide;
    if (cBinarySlimeObj.active && Throw(cBinarySlimeObj, mirroredLatch))
        cBinarySlimeObj.movementMode = kModeSlide;
}

void MoveArrow::Draw()
{
    DrawCell({.slot = kSheet, .cell = phase, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kPriority, .angle = angle, .colour = MakeArgb(255, red, green, blue)});
}
