// A pooled enemy shot: a map object of stored kind 400 with the fields its motions and drawing
// use. Started by CharacterManager::SpawnEnemyBullet; lives in the pool for the whole run. Its
// motions, collision and drawing belong with the enemies' own code.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>
#include <string>

class EnemyBullet : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 400;

    EnemyBullet();

    std::int32_t lifetime = 1200; // frames until it ends; 0 = 1200, -1 = no limit
    std::int32_t waveHeight = 60; // height animation of the wave patterns
    std::uint8_t waveRising = 0;
    // The bullet's own drawing alpha and shooter name; they hide the base record's `alpha` and
    // `name`, which the base helpers keep using.
    std::int32_t alpha = 255;
    float travelled = 0.0f; // sum of |dx| + |dy| of its steps
    std::u16string name;
};
