// One whole stage frame of demo stage 1-8 with the coin pool's 500 records all out and flying
// home to the heroine: the coins' actions, their updates with the collection test against the
// three bodies, their post-updates and their draws, among all the stage's other passes, the
// flush and the present, in the whole game started headless with the generated data. The coins
// are put back in a spread grid before each frame (outside the timing) so that none reaches her
// and the pool stays full. Run with 0 coins out, the same frame gives the stage's cost without them.
#include "BenchStageGame.hpp"

#include "actors/collectibles/Coin.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

// 25 columns x 20 rows over the room's right and upper part, clear of the heroine's start at
// the lower left; each coin already homing (bouncing coin, last phase) at a middling speed.
void SpreadHomingCoins(std::size_t count)
{
    CharacterManager& m = g_CharacterManager;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.coinLimit); ++i) {
        Coin& c = *m.coins[i];
        c.active = i < count ? 1 : 0;
        c.param = 0;
        c.phase = 2;
        c.removed = 0;
        c.height = 0.0f;
        c.speed = 4.0f;
        c.angle = static_cast<std::int32_t>((i * 2621u) % 65536u);
        c.frameCounter = 25;
        c.SetPosition(140.0f + 13.0f * static_cast<float>(i % 25), 40.0f + 16.0f * static_cast<float>(i / 25));
        c.UpdateHitBox();
    }
}

void BM_StageFrameAllPoolCoinsHoming(benchmark::State& state)
{
    BenchStageGame game;
    if (!game.Enter(state, 1, 8))
        return;
    if (g_CharacterManager.coinLimit != 500
        || g_CharacterManager.coins.size() < static_cast<std::size_t>(g_CharacterManager.coinLimit)) {
        state.SkipWithError("the pool is not 500 coins");
        return;
    }
    int homing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SpreadHomingCoins(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        g_StageScene.Update();
    }
    for (const auto& c : g_CharacterManager.coins)
        homing += (c->active && c->phase == 2) ? 1 : 0;
    state.counters["homing"] = static_cast<double>(homing);
    state.counters["quads"] = game.LastFrameQuads();
}
BENCHMARK(BM_StageFrameAllPoolCoinsHoming)->Arg(500)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
