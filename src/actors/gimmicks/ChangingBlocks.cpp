#include "actors/gimmicks/ChangingBlocks.hpp"

#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "world/CharacterManager.hpp"

bool SizeBlockToWidth(cEnemyObjectBase& o, std::int32_t& width)
{
    if (width == 0)
        width = 1;
    if (width <= 1)
        return false;
    o.halfSizeX = 16.0f * static_cast<float>(width);
    return width % 2 == 0;
}

void SetUpBlockWidth(cEnemyObjectBase& o, std::int32_t& width)
{
    if (SizeBlockToWidth(o, width))
        o.SetPosition(o.x - 16.0f, o.y);
}

void SpawnBlockBurst(const cEnemyObjectBase& o)
{
    for (int k = 0; k < 8; ++k)
        g_CharacterManager.CreateEffect({.x = o.x, .y = o.y, .kind = EffectKind::kParticle, .speed = 8.0f,
                                         .angle = k * 8192, .cell = 6, .scale = 0.5f, .scaleStep = -0.02f, .life = 60});
}

void SpawnBlockFlash(const cEnemyObjectBase& o)
{
    g_CharacterManager.CreateEffect({.x = o.x, .y = o.y, .kind = EffectKind::kParticle, .cell = 5, .scaleStep = 0.2f,
                                     .life = 10});
}

std::int32_t RandomBlockAngle() { return Brimel::RandBelow(65537u); }
