/*
 * Hurts each body whose hit box overlaps a 20-px square around the ball's centre, every update,
 * and draws the ball through a shared helper.
 */
#include "actors/gimmicks/TogeBall.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

namespace {

// The points reach 10 px from the centre, whatever the ball's own box.
constexpr float kReach = 10.0f;

bool InSquare(const cEnemyObjectBase& ball, const cPlayer& body)
{
    const cPlayer::Box& b = body.HitBox;
    // The comparisons are strict, so an edge that only touches the square does not count. For a
    // ball at x 100, a body's right edge must exceed 90.
    return b.right > ball.x - kReach && ball.x + kReach > b.left && b.bottom > ball.y - kReach
        && ball.y + kReach > b.top;
}

} // namespace

void TogeBall::Update()
{
    if (InSquare(*this, cPlayerObj))
        cPlayerObj.Die(1, -1);
    // The decoy is hurt only in mode 0.
    if (cDecoiObj.active && cDecoiObj.decoyMode == 0 && InSquare(*this, cDecoiObj))
        cDecoiObj.Die(1, -1);
    if (cBinarySlimeObj.active && InSquare(*this, cBinarySlimeObj))
        cBinarySlimeObj.Die(1, -1);
}

void TogeBall::Draw() { DrawSpikeBall(*this, 0.0f, 0); }

void DrawSpikeBall(const cEnemyObjectBase& ball, float lift, std::int32_t turn)
{
    DrawCell({.slot = TogeBall::kSheet, .cell = ball.param, .x = ball.x - g_StageCamera.ScrollX,
              .y = ball.y - g_StageCamera.ScrollY - lift, .priority = TogeBall::kPriority, .angle = turn,
              .colour = MakeArgb(255, ball.red, ball.green, ball.blue)});
}
