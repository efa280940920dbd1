// Small rules the collectibles share, also for later gimmicks (the tutorial board bursts like a
// moon piece): the strict and inclusive box overlap tests between map objects and the bodies'
// hit boxes, the moon piece's burst, a body's teleport and the counters a phase change resets.
// Free functions only: they keep no state of their own.
#pragma once

#include "actors/bodies/cPlayer.hpp"
#include "world/cEnemyObjectBase.hpp"

// A box by its four edges, as map objects and bodies both keep theirs (y grows downward).
struct OverlapBox
{
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

inline OverlapBox BoxOf(const cEnemyObjectBase& o) { return {o.boxTop, o.boxLeft, o.boxRight, o.boxBottom}; }
inline OverlapBox BoxOf(const cPlayer& body)
{
    return {body.HitBox.top, body.HitBox.left, body.HitBox.right, body.HitBox.bottom};
}

// Boxes that only touch along an edge do not overlap.
inline bool OverlapsStrict(const OverlapBox& a, const OverlapBox& b)
{
    return a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top;
}

// Boxes that touch along an edge or at a corner overlap too.
inline bool OverlapsInclusive(const OverlapBox& a, const OverlapBox& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// The burst of a collected moon piece at (x, y): along each of the four axes a slow star, and a
// fast one an eighth of a turn further on.
void SpawnMoonBurst(float x, float y);

// Places a body at (x, y) cut to whole pixels, as cPlayer::SetPosition places one (position,
// committed position, return point, trail, hit box), and drops any pending rotation target.
void TeleportBody(cPlayer& body, float x, float y);

// The counters a change of phase starts again: the frame and draw counters and the two further
// animation counters.
void ResetPhaseCounters(cEnemyObjectBase& o);
