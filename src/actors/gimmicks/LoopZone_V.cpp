#include "actors/gimmicks/LoopZone_V.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/LoopZone_H.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"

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
    DrawRectBySlot(LoopZone_H::kSheet, 224.0f, 288.0f, 32.0f, 32.0f, x - 16.0f - g_StageCamera.ScrollX,
                   y - 16.0f - g_StageCamera.ScrollY, 32.0f, 32.0f, LoopZone_H::kPriority, 0x4000, 0.5f, 0.5f, 0xFFFFFFFFu, 0);
}
