/*
 * Provides pure overlap tests. The view tests use an object's position and half size, while the
 * body tests use the object's hit box against the body's hit box.
 */
#include "actors/gimmicks/BodyContact.hpp"

#include "scenes/cStageScene.hpp"

#include <cmath>

bool BoxOverlapsView(const cEnemyObjectBase& o) { return BoxOverlapsViewInset(o, 0.0f); }

bool BoxOverlapsViewInset(const cEnemyObjectBase& o, float inset)
{
    const cStageScene& scene = g_StageScene;
    // This test reads x and y with the half sizes, not the hit box fields, so it matches even
    // before UpdateHitBox runs.
    return o.x + o.halfSizeX > scene.ViewLeft + inset && scene.ViewRight - inset > o.x - o.halfSizeX
        && o.y + o.halfSizeY > scene.ViewTop + inset && scene.ViewBottom - inset > o.y - o.halfSizeY;
}

bool BoxOverlapsBody(const cEnemyObjectBase& o, const cPlayer& body)
{
    return OverlapsHorizontally(o, body) && OverlapsVertically(o, body);
}

bool OverlapsHorizontally(const cEnemyObjectBase& o, const cPlayer& body)
{
    return o.boxRight > body.HitBox.left && body.HitBox.right > o.boxLeft;
}

bool OverlapsVertically(const cEnemyObjectBase& o, const cPlayer& body)
{
    return o.boxBottom > body.HitBox.top && body.HitBox.bottom > o.boxTop;
}

bool StandsOnBox(const cEnemyObjectBase& o, const cPlayer& body, float tolerance)
{
    // The tolerance is inclusive, so 0 asks for the bottom to touch the top exactly.
    return body.onGround && OverlapsHorizontally(o, body) && std::fabs(body.HitBox.bottom - o.boxTop) <= tolerance;
}
