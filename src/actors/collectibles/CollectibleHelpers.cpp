#include "actors/collectibles/CollectibleHelpers.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"

#include <array>

void SpawnMoonBurst(float x, float y)
{
    constexpr std::array<int, 4> kAxes {0, 0x4000, 0x8000, 0xC000};
    for (const int a : kAxes) {
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = 7.0f, .angle = a,
                                         .cell = 6, .scale = 0.8f, .scaleStep = -0.02f, .life = 60});
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = 12.0f,
                                         .angle = a + 0x2000, .cell = 6, .scale = 0.8f, .scaleStep = -0.02f,
                                         .life = 60});
    }
}

void TeleportBody(cPlayer& body, float x, float y)
{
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
