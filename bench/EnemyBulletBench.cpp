// One stage frame (update and the draw pass into the queue) on the turret stage with both pools
// full in view: 600 enemy bullets of mixed patterns circling in the room's open middle, each past
// its first 10 px so every one runs its world tests each frame, and 200 player shots. Bullets or
// shots that ended in a frame are put back before the next, so every frame carries the full load.
// The whole game runs headless with the generated data; the quads are recorded, not rasterised.
#include "BenchStageGame.hpp"

#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A mix of looks: plain, flame, rectangle, cell and animated patterns.
constexpr std::array<int, 12> kPatterns {36, 41, 4, 9, 13, 17, 21, 25, 33, 37, 44, 47};

void FillPools(bool first)
{
    CharacterManager& m = g_CharacterManager;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.enemyBulletLimit); ++i) {
        EnemyBullet& b = *m.enemyBullets[i];
        if (b.active && !first)
            continue;
        const float x = 80.0f + static_cast<float>(i % 30) * 11.0f;
        const float y = 150.0f + static_cast<float>(i / 30) * 7.0f;
        m.enemyBulletCursor = static_cast<std::int32_t>(i);
        m.SpawnEnemyBullet(x, y, kPatterns[i % kPatterns.size()], 1.0f, static_cast<float>(i * 977 % 65536), 300.0f,
                           0.0f, 0.0f, -1, 1.0f, u"");
        b.phase = 13; // a small circle in place
        b.travelled = 20.0f;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.playerShotLimit); ++i) {
        cPlayerBullet& s = *m.playerShots[i];
        if (s.active && !first)
            continue;
        s.active = 1;
        s.inPlay = 1;
        s.x = 100.0f + static_cast<float>(i % 20) * 14.0f;
        s.y = 340.0f + static_cast<float>(i / 20) * 4.0f;
        s.speed = 0.0f;
        s.radius = 6.0f;
        s.style = 1;
        s.alpha = 255;
        s.life = 100000;
        s.pierceCount = 1000;
    }
}

void BM_StageFrameTurretStageFullPools(benchmark::State& state)
{
    BenchStageGame game;
    if (!game.Enter(state, 3, 6))
        return;
    // The turrets hold their fire: the pools are the test's, and the heroine stays alive.
    for (const auto& o : g_CharacterManager.objects)
        if (o->kind == 180)
            o->option = 1.0e9f;
    FillPools(true);
    for (auto _ : state) {
        g_StageScene.Update();
        state.PauseTiming();
        FillPools(false);
        state.ResumeTiming();
    }
    int bullets = 0;
    for (const auto& b : g_CharacterManager.enemyBullets)
        bullets += b->active ? 1 : 0;
    state.counters["bullets"] = bullets;
    state.counters["quads"] = game.LastFrameQuads();
}
BENCHMARK(BM_StageFrameTurretStageFullPools)->Unit(benchmark::kMicrosecond);

} // namespace
