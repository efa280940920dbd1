/*
 * Action runs the one-time setup and carries the decoy if the last Update found it on top. It then
 * applies gravity and the speed from the previous frame, and only afterwards takes a new speed
 * from whoever pushes. Update collides with the world before recording whether the decoy rides,
 * ready for the next Action.
 */
#include "actors/gimmicks/PushBlock.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>

namespace {

constexpr float kGravity = 0.3f;
// A slide that is not kept up loses this much a frame.
constexpr float kSlideBrake = 2.0f;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

void PushBlock::SetUp()
{
    // Placed a few pixels left of its cell, so that a body beside it on the right stands free.
    if (param <= 1) {
        param = 1;
        SetPosition(x - 3.0f, y);
        return;
    }
    const float w = static_cast<float>(param);
    // With param 2 the centre moves 13 px right and the box is 52 by 64. With param 3 the centre
    // moves 3 px left.
    SetPosition(x + 16.0f - 3.0f - 16.0f * static_cast<float>(param % 2), y);
    radius = 15.0f * w;
    halfSizeX = 13.0f * w;
    halfSizeY = 16.0f * w;
}

float PushBlock::PushFrom(const cPlayer& body, float motion) const
{
    const cPlayer::Box& b = body.HitBox;
    // The horizontal overlap is inclusive, but the body's centre height must lie strictly between
    // the block's top and bottom, so a body standing on the block does not push it.
    if (!(boxRight >= b.left && b.right >= boxLeft && body.committedY > boxTop && body.committedY < boxBottom))
        return 0.0f;
    if ((x > body.committedX && motion > 0.0f) || (x < body.committedX && motion < 0.0f))
        return motion;
    return 0.0f;
}

void PushBlock::Action()
{
    if (SetUpDone() == 0.0f) {
        SetUp();
        SetUpDone() = 1.0f;
    }
    if (decoyRiding == 1)
        CarryDecoy();

    if (fallSpeed < fallSpeedCap)
        fallSpeed += kGravity;
    nextY += fallSpeed;
    nextX += speed;

    bool pushed = false;
    if (const float push = PushFrom(cPlayerObj, cPlayerObj.vx); push != 0.0f) {
        speed = push;
        pushed = true;
    }
    // The mirrored body pushes by its own speed, which it moves against: the block mirrors it.
    if (const float push = PushFrom(cBinarySlimeObj, cBinarySlimeObj.vx); push != 0.0f) {
        // The mirrored body is checked second, so its push replaces the heroine's.
        speed = push;
        pushed = true;
    }
    if (!pushed) {
        // For example, a speed of 5 slows to 3, then 1, then 0.
        if (speed > kSlideBrake)
            speed -= kSlideBrake;
        else if (speed < -kSlideBrake)
            speed += kSlideBrake;
        else
            speed = 0.0f;
    }
    UpdateHitBox();
}

void PushBlock::Update()
{
    CollideWorld();
    const cDecoi& d = cDecoiObj;
    const cPlayer::Box& b = d.HitBox;
    decoyRiding = boxRight > b.left && b.right > boxLeft && std::fabs(b.bottom - boxTop) <= 1.0f
            && (d.vy >= 0.0f || d.onGround)
        ? 1
        : 0;
}

void PushBlock::Draw()
{
    const float w = static_cast<float>(param);
    DrawRect({.slot = kSheet, .srcX = 320.0f, .srcY = 256.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f * w - g_StageCamera.ScrollX, .dstY = y - 16.0f * w - g_StageCamera.ScrollY,
              .dstWidth = 32.0f * w, .dstHeight = 32.0f * w, .priority = kPriority, .colour = kOpaqueWhite});
}
