// One full stage frame on the busiest test stage (200 x 150 cells, 5,649 chips, 300 objects): the
// stage scene's update with every world pass, and its draw pass into the queue with the flush and
// the present, in the whole game started headless with the generated data (every sheet the stage
// draws is loaded, so the draws are real). The headless backend records the quads without
// rasterising them, so the figure is the game's and the engine's own work.
#include "BenchStageGame.hpp"

#include "scenes/cStageScene.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_StageFrameBusiestStage(benchmark::State& state)
{
    BenchStageGame game;
    if (!game.Enter(state, 9, 2, std::string(WORLD_TEST_STAGES) + "/9_2.stage"))
        return;
    for (auto _ : state)
        g_StageScene.Update();
    state.counters["quads"] = game.LastFrameQuads();
}
BENCHMARK(BM_StageFrameBusiestStage)->Unit(benchmark::kMicrosecond);

} // namespace
