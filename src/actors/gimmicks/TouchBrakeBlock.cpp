/*
 * Runs a crumbling block through intact, touched and breaking phases. Update does the one-time
 * width setup, then watches for a touch while intact and in play. After that it counts frames to
 * the break and on to removal. Draw picks the cell by phase and steps the breaking sub-count that
 * chooses between cells 8 and 9.
 */
#include "actors/gimmicks/TouchBrakeBlock.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/ChangingBlocks.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr SoundEffectId kTouchSound = 56;
constexpr SoundEffectId kBreakSound = 55;
// A time of this or less means "the usual": the block breaks after 90 frames.
constexpr std::int32_t kShortTime = 5;
constexpr std::int32_t kUsualFrames = 89;
// Breaking frames after which the block is gone and no longer solid.
constexpr std::int32_t kBreakingFrames = 15;
constexpr std::uint32_t kColour = 0xFA404040u;
constexpr std::int32_t kDecoyRecall = 4;   // the decoy flying back to the heroine
constexpr std::int32_t kMirroredMode4 = 4; // a movement mode the mirrored body is not touched in

} // namespace

bool TouchBrakeBlock::Touched() const
{
    const cPlayer& h = cPlayerObj;
    const float hw = static_cast<float>(h.halfWidth);
    // Standing on it or against its side.
    if (boxRight >= h.committedX - hw && boxLeft <= h.committedX + hw && h.HitBox.bottom >= boxTop - 0.1f
        && boxBottom >= h.HitBox.top)
        return true;
    // Jumping into it from below.
    if (boxRight > h.committedX - hw && boxLeft < h.committedX + hw && boxBottom >= h.HitBox.top - 1.0f
        && h.HitBox.bottom >= boxTop && !h.onGround)
        return true;
    // The decoy and the mirrored body use committedY plus halfHeight as their bottom instead of
    // their hit box.
    const auto resting = [this](const cPlayer& b) {
        const float w = static_cast<float>(b.halfWidth);
        return boxRight >= b.committedX - w && boxLeft <= b.committedX + w
            && b.committedY + static_cast<float>(b.halfHeight) >= boxTop - 0.1f && boxBottom >= b.HitBox.top;
    };
    const cDecoi& d = cDecoiObj;
    if (d.active && d.decoyMode != kDecoyRecall && resting(d))
        return true;
    const cBinarySlime& m = cBinarySlimeObj;
    return m.active && m.movementMode != kMirroredMode4 && resting(m);
}

void TouchBrakeBlock::Update()
{
    if (SetUpDone() == 0.0f) {
        SetUpBlockWidth(*this, param);
        SetUpDone() = 1.0f;
    }
    // Touched runs only while the block is intact and in play, so a later touch cannot restart the
    // count.
    if (phase == kIntact && g_StageScene.State == StageSceneState::Play && Touched()) {
        phase = kTouched;
        frameCounter = 0;
    }
    if (phase == kTouched) {
        if (frameCounter == 1) {
            cSEManager::Play(kTouchSound);
            // Twelve particles go out at angles k × 5461: 0, 5461, and so on up to 60071.
            for (int k = 0; k < 12; ++k)
                g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = 8.0f,
                                                 .angle = k * 5461, .cell = 6, .scale = 0.6f, .scaleStep = -0.02f,
                                                 .life = 60});
        }
        const std::int32_t time = static_cast<std::int32_t>(BreakFrames());
        // frameCounter restarts at 0 on the touch. A time of 5 or less breaks once the count
        // passes 89, so time 3 breaks at count 90. A time of 120 breaks at count 120.
        if (time <= kShortTime ? frameCounter > kUsualFrames : frameCounter >= time) {
            phase = kBreaking;
            frameCounter = 0;
            // subCounter is reset here for Draw, which steps it once per draw while the block
            // breaks.
            subCounter = 0;
        }
    }
    if (phase == kBreaking) {
        if (frameCounter == 1)
            cSEManager::Play(kBreakSound);
        if (frameCounter % 2 == 0)
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = 6.0f,
                                             .angle = RandomBlockAngle(), .cell = 6, .scale = 0.6f, .scaleStep = -0.02f,
                                             .life = 60});
        // Past 15 frames the block is marked removed and its block kind set to 0, so it stops
        // being solid.
        if (frameCounter > kBreakingFrames) {
            removed = 1;
            SetBlockKind(0);
        }
    }
}

void TouchBrakeBlock::Draw()
{
    if (phase == kIntact) {
        cell = 6;
    } else if (phase == kTouched) {
        cell = 7;
    } else {
        ++subCounter;
        // subCounter 1 to 7 shows cell 8 and 8 to 15 shows cell 9; past 15 the cell stays as last
        // set.
        if (subCounter <= kBreakingFrames)
            cell = static_cast<std::uint16_t>(8 + subCounter / 8);
    }
    const float w = static_cast<float>(param);
    // The cell is scaled along x by the width param, and its left edge moves 16 px left of x per
    // width unit; param 3 starts it 48 px left.
    DrawCell({.slot = kSheet, .cell = cell, .x = x - 16.0f * w - g_StageCamera.ScrollX,
              .y = y - 16.0f - g_StageCamera.ScrollY, .priority = kPriority, .angle = spin, .scaleX = w,
              .colour = kColour, .centred = false});
}
