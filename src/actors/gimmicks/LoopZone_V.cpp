/*
 * Each update checks the heroine and the decoy by distance and the active mirrored body by box
 * overlap. Each body caught is stopped and handed to LoopWrapBody, which plays the loop sound,
 * moves the body and flashes at both ends. Only after that does the zone move to the bottom edge,
 * so the checks saw where the previous update had put it.
 */
#include "actors/gimmicks/LoopZone_V.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/LoopZone_H.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr float kReach = 17.0f;
constexpr float kArrivalInset = 14.0f;
constexpr float kZoneInset = 16.0f;
constexpr float kViewSize = 480.0f;

} // namespace

void LoopZone_V::Update()
{
    const auto wrap = [this](cPlayer& body) {
        body.vx = 0.0f;
        body.vy = 0.0f;
        // The body keeps its committed x. For example, with ScrollY 100 it arrives at y 114, while
        // the zone sits at 564.
        LoopWrapBody(*this, body, body.committedX, g_StageCamera.ScrollY + kArrivalInset);
    };
    if (DistanceToCharacter(0) <= kReach)
        wrap(cPlayerObj);
    // The decoy's distance is "far" while it is in or flying back.
    if (DistanceToCharacter(1) <= kReach)
        wrap(cDecoiObj);
    if (cBinarySlimeObj.active && BoxOverlapsBody(*this, cBinarySlimeObj))
        wrap(cBinarySlimeObj);
    y = nextY = g_StageCamera.ScrollY + kViewSize - kZoneInset;
}

void LoopZone_V::Draw()
{
    DrawRect({.slot = LoopZone_H::kSheet, .srcX = 224.0f, .srcY = 288.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f - g_StageCamera.ScrollX, .dstY = y - 16.0f - g_StageCamera.ScrollY, .dstWidth = 32.0f,
              .dstHeight = 32.0f, .priority = LoopZone_H::kPriority, .angle = 0x4000});
}
