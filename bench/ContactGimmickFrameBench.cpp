// One full stage frame on the busiest contact-gimmick stage (tests/actors/stages/gimmicks.stage:
// eighteen saws, each scanning every map object and chip every frame, among springs, spikes,
// switches, switched blocks, belts and arrows): the stage scene's update with every world pass and
// its draw pass, in the whole game started headless with the generated data.
#include "BenchStageGame.hpp"

#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_StageFrameBusiestGimmickStage(benchmark::State& state)
{
    BenchStageGame game;
    if (!game.Enter(state, 9, 3, std::string(ACTOR_TEST_STAGES) + "/gimmicks.stage"))
        return;
    for (auto _ : state)
        g_StageScene.Update();
    int live = 0;
    for (const auto& o : g_CharacterManager.objects)
        live += o->removed ? 0 : 1;
    state.counters["objects"] = static_cast<double>(live);
    state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
    state.counters["quads"] = game.LastFrameQuads();
    state.counters["scene_state"] = static_cast<double>(static_cast<int>(g_StageScene.State));
}
BENCHMARK(BM_StageFrameBusiestGimmickStage)->Unit(benchmark::kMicrosecond);

} // namespace
