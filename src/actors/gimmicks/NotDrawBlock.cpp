#include "actors/gimmicks/NotDrawBlock.hpp"

namespace {

// The first update runs while the activation count is at most this, and leaves it there, so the
// setup never runs again (the activation counts on from it).
constexpr std::int32_t kSetUpCount = 20;

} // namespace

void NotDrawBlock::Update()
{
    if (frameCounter > kSetUpCount)
        return;
    frameCounter = kSetUpCount;
    const float a = static_cast<float>(param);
    const float b = speed;
    halfSizeX = 32.0f * a + 32.0f;
    halfSizeY = 32.0f * b + 32.0f;
    nextX += 32.0f * a + 64.0f * StepsX();
    nextY += 32.0f * b + 64.0f * StepsY();
    // The wall is locked in place, which would take the requested move back at the end of the
    // frame and let every later box refresh centre it on the old place: the move is committed
    // too, so the wall stays where it was put.
    x = nextX;
    y = nextY;
    SetHitBox(nextY - halfSizeY, nextY + halfSizeY, nextX - halfSizeX, nextX + halfSizeX);
}
