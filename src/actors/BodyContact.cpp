/*
 * Implements the three contact tests by comparing box edges. Every overlap uses strict
 * inequalities on both sides, so boxes that only touch at an edge do not count.
 */
#include "actors/BodyContact.hpp"

#include "scenes/cStageScene.hpp"

#include <cmath>

bool BoxOverlapsView(const cEnemyObjectBase& o)
{
    const cStageScene& scene = g_StageScene;
    return o.x + o.halfSizeX > scene.ViewLeft && scene.ViewRight > o.x - o.halfSizeX
        && o.y + o.halfSizeY > scene.ViewTop && scene.ViewBottom > o.y - o.halfSizeY;
}

bool BoxOverlapsBody(const cEnemyObjectBase& o, const cPlayer& body)
{
    const cPlayer::Box& b = body.HitBox;
    return b.right > o.boxLeft && o.boxRight > b.left && b.bottom > o.boxTop && o.boxBottom > b.top;
}

bool StandsOnBox(const cEnemyObjectBase& o, const cPlayer& body, float tolerance)
{
    const cPlayer::Box& b = body.HitBox;
    // Example: with tolerance 2, body bottom 100 and object top 101.5, the gap is 1.5 and the body
    // stands; a body that is not onGround fails first.
    return body.onGround && b.right > o.boxLeft && o.boxRight > b.left && std::fabs(b.bottom - o.boxTop) <= tolerance;
}
