#include "actors/gimmicks/Key.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

// How far behind her facing the key keeps, and the steps it takes toward its place.
constexpr float kBehind = 30.0f;
constexpr float kStepX = 4.0f;
constexpr float kSlackX = 12.0f;
constexpr float kStepY = 5.0f;
constexpr float kSlackY = 15.0f;
// The bob: a hop of 2 px a frame every 30 frames while moving, falling back at 0.2 a frame.
constexpr int kBobPeriod = 30;
constexpr float kBobHop = -2.0f;
constexpr float kBobFall = 0.2f;
constexpr float kBobLimit = 3.0f;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

void Key::Update()
{
    if (phase == kLying && removed == 0 && OverlapsStrict(BoxOf(cPlayerObj), BoxOf(*this))) {
        SpawnMoonBurst(x, y);
        cSEManager::Player(eSePlayer::GetKey).Play();
        phase = kFollowing;
    }
    if (phase == kFollowing)
        Follow();
}

void Key::Follow()
{
    const cPlayer& h = cPlayerObj;

    // Across: toward her third-newest trail x, on the side behind her facing.
    const float tx = h.trailX[2] + ((h.animationId % 2 == 0) ? -kBehind : kBehind);
    float c = nextX + kStepX;
    if (c >= tx + kSlackX)
        c = nextX - kStepX;
    else if (c > tx)
        c = tx;
    nextX = c;

    // Up and down only while she moves vertically or is well above or below it.
    if (h.y != h.committedY || VerticalDistanceToPlayer() > 10.0f) {
        const float ty = h.trailY[3];
        c = nextY + kStepY;
        if (c >= ty + kSlackY)
            c = nextY - kStepY;
        else if (c > ty)
            c = ty;
        nextY = c;
    }

    if (x != nextX && fallSpeed == 0.0f && frameCounter % kBobPeriod == 0)
        fallSpeed = kBobHop;
    if (fallSpeed < kBobLimit)
        fallSpeed += kBobFall;
    else
        fallSpeed = 0.0f;
    if (h.committedY >= nextY - 3.0f && VerticalDistanceToPlayer() < 20.0f) {
        nextY += fallSpeed;
        if (nextY >= h.committedY) {
            nextY = h.committedY;
            fallSpeed = 0.0f;
        }
    }
}

void Key::Draw()
{
    DrawRect({.slot = kSheet, .srcX = 64.0f, .srcY = 0.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f - g_StageCamera.ScrollX, .dstY = y - 16.0f - g_StageCamera.ScrollY, .dstWidth = 32.0f,
              .dstHeight = 32.0f, .priority = kPriority, .colour = kOpaqueWhite});
}
