// A pooled enemy shot: a map object of stored kind 400 with its motions, end and fade rules, its
// world collision and outline crawl, and its drawing by pattern (one table row per pattern
// group). Started by CharacterManager::SpawnEnemyBullet; lives in the pool for the whole run. It
// never commits its move in a post-update pass: its action does, so that the frame's collision,
// damage and drawing all see the moved bullet.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>
#include <string>

class EnemyBullet : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 400;
    static constexpr std::uint16_t kPriority = 38766;

    EnemyBullet();

    void Action() override;
    void Update() override;
    void CollideWorld() override;
    void Draw() override;
    // Motion 10: follows the outline of solid chips, solid objects and arrow panels.
    void Crawl();

    // The bullet stops: back in the pool.
    void End();
    // Three sparks where the bullet broke.
    void SparkBurst();

    std::int32_t lifetime = 1200; // frames until it ends; 0 = 1200, -1 = no limit
    std::int32_t waveHeight = 60; // height animation of the wave patterns
    std::uint8_t waveRising = 0;
    // The bullet's own drawing alpha and shooter name; they hide the base record's `alpha` and
    // `name`, which the base helpers keep using.
    std::int32_t alpha = 255;
    float travelled = 0.0f; // sum of |dx| + |dy| of its steps
    std::u16string name;
};
