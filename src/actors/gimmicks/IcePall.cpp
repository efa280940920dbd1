/*
 * Tests the player's shots against the ice ball on each update. An overlap records the shot's kind
 * and point, costs the shot one pierce while the ball is vulnerable, and passes the shot's damage
 * to the base's TakeDamage.
 */
#include "actors/gimmicks/IcePall.hpp"

#include "actors/bodies/cPlayerBullet.hpp"
#include "world/CharacterManager.hpp"

#include <cstddef>

void IcePall::Update()
{
    hitThisFrame = 0;
    CharacterManager& manager = g_CharacterManager;
    for (std::size_t i = 0; i < manager.playerShots.size(); ++i) {
        cPlayerBullet& shot = *manager.playerShots[i];
        if (shot.active != 1 || shot.kind <= 0)
            continue;
        // This tests the shot's bounding square, not a true circle. A shot of radius 3 whose
        // centre is 12 px left of the box still touches, since 3 > 12 - 10.
        const bool overlaps = shot.x + shot.radius > boxLeft - kSideReach && shot.x - shot.radius < boxRight + kSideReach
            && shot.y + shot.radius > boxTop && shot.y - shot.radius < boxBottom;
        if (!overlaps)
            continue;
        touchedTag = shot.kind;
        if (vulnerable == 1)
            shot.pierceCount -= 1;
        hitThisFrame = 1;
        hitPointX = shot.x;
        hitPointY = shot.y;
        TakeDamage(shot.damage, false);
        const std::size_t cursor = static_cast<std::size_t>(recentHitCursor);
        // The tint is set only when the cursor is within the timers and that slot's timer has run
        // out.
        if (cursor < recentHitTimers.size() && recentHitTimers[cursor] <= 0)
            SetColor(150, 128, 128);
    }
}
