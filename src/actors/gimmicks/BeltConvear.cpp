#include "actors/gimmicks/BeltConvear.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/LinkedObjects.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kToRight = 0;
constexpr std::int32_t kToLeft = 0x8000;
// A push block rests on the belt when its bottom is within 1 px of the belt's top.
constexpr float kBlockRestTolerance = 1.0f;
// The belt's four frames on the objects' picture, each shown for trunc(speed) + 10 counts.
constexpr float kFramesY = 352.0f;
constexpr std::int32_t kFirstFrameColumn = 7;
constexpr std::int32_t kFrameCount = 4;
constexpr std::int32_t kFramePacing = 10;

} // namespace

bool BeltConvear::Pushes() const { return angle == kToRight || angle == kToLeft; }

bool BeltConvear::Rides(const cPlayer& body) const
{
    const cPlayer::Box& b = body.HitBox;
    return boxRight >= b.left && b.right >= boxLeft && b.bottom == boxTop;
}

void BeltConvear::Update()
{
    heroineRiding = Rides(cPlayerObj) ? 1 : 0;
    if (heroineRiding)
        cPlayerObj.onConveyor = 1;
    // Whatever their active flags: an absent body just never rests here.
    decoyRiding = Rides(cDecoiObj) ? 1 : 0;
    mirroredRiding = Rides(cBinarySlimeObj) ? 1 : 0;
}

void BeltConvear::Action()
{
    if (!Pushes()) {
        UpdateHitBox();
        return;
    }
    const float push = angle == kToRight ? speed : -speed;
    if (heroineRiding && !cPlayerObj.wallContact)
        cPlayerObj.pushX = push;
    if (decoyRiding)
        cDecoiObj.pushX = push;
    if (mirroredRiding)
        cBinarySlimeObj.pushX = push;
    ForEachLinked({kPushBlock}, [this, push](cEnemyObjectBase& block) {
        if (block.active && boxRight >= block.boxLeft && block.boxRight >= boxLeft
            && std::fabs(block.boxBottom - boxTop) <= kBlockRestTolerance)
            block.nextX += push;
    });
    UpdateHitBox();
}

void BeltConvear::Draw()
{
    // In 64 bits: a stage's speed near the int32 limit would overflow the pacing and the cycle.
    const std::int64_t pacing = std::max<std::int64_t>(1, std::int64_t {Brimel::SaturatingFloatToInt(speed)} + kFramePacing);
    if (subCounter >= kFrameCount * pacing)
        subCounter = 0;
    const auto frame = static_cast<std::int32_t>(subCounter / pacing);
    DrawRect({.slot = kSheet, .srcX = static_cast<float>((frame + kFirstFrameColumn) * 32), .srcY = kFramesY,
              .srcWidth = 32.0f, .srcHeight = 32.0f, .dstX = x - g_StageCamera.ScrollX - 16.0f,
              .dstY = y - g_StageCamera.ScrollY - 16.0f, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPriority,
              .angle = angle});
}
