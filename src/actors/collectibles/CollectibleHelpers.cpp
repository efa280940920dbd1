/*
 * Shared steps for the collectibles: an eight-star moon burst, a body's teleport and the reset of
 * four counters on a phase change.
 */
#include "actors/collectibles/CollectibleHelpers.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"

#include <array>

void SpawnMoonBurst(float x, float y)
{
    constexpr std::array<int, 4> kAxes {0, 0x4000, 0x8000, 0xC000};
    for (const int a : kAxes) {
        // On each axis a speed-7 star, then a speed-12 star an eighth of a turn (0x2000) further
        // on.
        g_CharacterManager.CreateEffect(x, y, 1, 7.0f, a, 6, 255, 0.0f, 0.8f, -0.02f, 60, 0);
        g_CharacterManager.CreateEffect(x, y, 1, 12.0f, a + 0x2000, 6, 255, 0.0f, 0.8f, -0.02f, 60, 0);
    }
}

void TeleportBody(cPlayer& body, float x, float y)
{
    // Saturating conversion, so far-off coordinates clamp instead of overflowing int.
    body.SetPosition(Brimel::SaturatingFloatToInt(x), Brimel::SaturatingFloatToInt(y));
    body.rotationTargetX = 0.0f;
    body.rotationTargetY = 0.0f;
}

void ResetPhaseCounters(cEnemyObjectBase& o)
{
    o.frameCounter = 0;
    o.subCounter = 0;
    o.auxCounter = 0;
    o.cell = 0;
}
