#include "actors/gimmicks/LoopZone_H.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

// The zone on the right edge takes bodies out to the left and back; a body is carried only while
// its speed points out of the screen on the zone's side.
constexpr float kRightSideFrom = 400.0f;
constexpr float kLeftSideTo = 80.0f;
// Both the zone and an arriving body sit this far in from the edge.
constexpr float kEdgeInset = 16.0f;
constexpr float kViewSize = 480.0f;

void Flash(float x, float y)
{
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .cell = 5, .scale = 2.0f,
                                     .scaleStep = 0.02f, .life = 30, .subtype = 5});
}

} // namespace

void LoopWrapBody(const cEnemyObjectBase& zone, cPlayer& body, float x, float y)
{
    cSEManager::Player(eSePlayer::Loop).Play();
    body.Teleport(x, y);
    Flash(body.x, body.y);
    Flash(zone.x, zone.y);
}

void LoopZone_H::Wrap(cPlayer& body)
{
    if (!BoxOverlapsBody(*this, body))
        return;
    // The mirrored body runs by -vx, yet its vx is what is tested.
    const float sx = g_StageCamera.ScrollX;
    if (body.vx > 0.0f && x > sx + kRightSideFrom)
        LoopWrapBody(*this, body, sx + kEdgeInset, body.committedY);
    else if (body.vx < 0.0f && x < sx + kLeftSideTo)
        LoopWrapBody(*this, body, sx + kViewSize - kEdgeInset, body.committedY);
}

void LoopZone_H::Update()
{
    Wrap(cPlayerObj);
    if (cBinarySlimeObj.active)
        Wrap(cBinarySlimeObj);
    const float sx = g_StageCamera.ScrollX;
    if (angle == 1)
        x = nextX = sx + kViewSize - kEdgeInset;
    else if (angle == 0)
        x = nextX = sx + kEdgeInset;
}

void LoopZone_H::Draw()
{
    DrawRect({.slot = kSheet, .srcX = 224.0f, .srcY = 288.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f - g_StageCamera.ScrollX, .dstY = y - 16.0f - g_StageCamera.ScrollY, .dstWidth = 32.0f,
              .dstHeight = 32.0f, .priority = kPriority});
}
