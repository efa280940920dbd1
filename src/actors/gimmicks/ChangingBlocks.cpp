/*
 * Implements the shared block helpers. The sizing writes a zero width back as 1, sets the half
 * width of a wider block and reports an even width. The spark helpers queue effects at the block's
 * position through the character manager.
 */
#include "actors/gimmicks/ChangingBlocks.hpp"

#include "brimel/math/Random.hpp"
#include "world/CharacterManager.hpp"

bool SizeBlockToWidth(cEnemyObjectBase& o, std::int32_t& width)
{
    if (width == 0)
        width = 1;
    if (width <= 1)
        return false;
    // Width 2 gives a half width of 32 px and returns true; width 3 gives 48 px and returns false.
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
    // k * 8192 spaces the eight sparks evenly over the 65536 steps of a 16-bit angle.
    for (int k = 0; k < 8; ++k)
        g_CharacterManager.CreateEffect(o.x, o.y, 1, 8.0f, k * 8192, 6, 255, 0.0f, 0.5f, -0.02f, 60, 0);
}

void SpawnBlockFlash(const cEnemyObjectBase& o)
{
    g_CharacterManager.CreateEffect(o.x, o.y, 1, 0.0f, 0, 5, 255, 0.0f, 1.0f, 0.2f, 10, 0);
}

std::int32_t RandomBlockAngle() { return static_cast<std::int32_t>((Brimel::RandNext() / 2) % 65537u); }
