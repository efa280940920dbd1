// The whole stage frame (the stage scene's update with every world pass and its draw pass into
// the queue, no rasterising) on generated stages of 1,000, 20,000 and 120,000 chips (the last
// the largest map a stage may have, 400 x 300 cells) with 50 to 1,000 map objects in the view,
// once with the collision tests scanning every chip and object and once through the grids; on
// the largest map also a mixed crowd of seven kinds. The crowd settles for two seconds of frames
// (through the grids, which is quick) before the timing starts, and every timed frame must be a
// play frame with the heroine alive in the view and some of the crowd moving (a fifth of it on
// average), or the benchmark fails. The last rows time a frame of demo stages from the generated
// data both ways.
#include "BenchStageGame.hpp"
#include "PlayFrameCheck.hpp"

#include "support/CrowdStageSource.hpp"
#include "world/CharacterManager.hpp"
#include "scenes/cStageScene.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace {

struct MapSize
{
    int columns;
    int rows;
};
// About 1,000, 20,000 and 120,000 chips once the open room is taken out.
constexpr std::array<MapSize, 3> kMaps {{{36, 35}, {160, 127}, {400, 300}}};
constexpr int kSettleFrames = 120;
// Of the objects asked for, this share at least must move in every timed frame (and one at
// least), and the larger share on average over the timing.
constexpr int kMinMovingEachFramePercent = 5;
constexpr int kMinMeanMovingPercent = 20;

// Lets the entered stage settle with the grids on (so both settings time the same state), then
// times its frames with the broad phase as asked. With a crowd of `crowd` objects, each timed
// frame is checked to be a play frame in which enough of them moved.
void TimeFrames(benchmark::State& state, bool broadPhase, int crowd = -1)
{
    for (int i = 0; i < kSettleFrames; ++i)
        g_StageScene.Update();
    g_CharacterManager.broadPhase = broadPhase;
    if (crowd < 0) {
        for (auto _ : state)
            g_StageScene.Update();
    } else {
        PlayFrameCheck check(std::max(1, crowd * kMinMovingEachFramePercent / 100),
                             crowd * kMinMeanMovingPercent / 100.0);
        bool failed = false;
        for (auto _ : state) {
            g_StageScene.Update();
            if (!check.Frame()) {
                state.SkipWithError(check.Failure().c_str());
                failed = true;
                break;
            }
        }
        if (!failed && !check.Finish())
            state.SkipWithError(check.Failure().c_str());
        state.counters["moving"] = check.MeanMoving();
        state.counters["leastMoving"] = check.LeastMoving();
    }
    g_CharacterManager.broadPhase = true;
    state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
    state.SetLabel(broadPhase ? "grid" : "full scan");
}

void BM_StageFrameChips(benchmark::State& state)
{
    const MapSize map = kMaps[static_cast<std::size_t>(state.range(0))];
    const auto objects = static_cast<int>(state.range(1));
    const bool broadPhase = state.range(2) != 0;
    const bool mixed = state.range(3) != 0;
    BenchStageGame game;
    const std::string source = testsupport::CrowdStageSource(
        {.columns = map.columns, .rows = map.rows, .objects = objects, .mixed = mixed});
    if (!game.EnterSource(state, 9, 2, source, "crowd.stage"))
        return;
    TimeFrames(state, broadPhase, objects);
    int active = 0;
    for (const auto& o : g_CharacterManager.objects)
        active += o->active == 1 && o->removed == 0 ? 1 : 0;
    state.counters["active"] = active;
}

void Cases(benchmark::internal::Benchmark* b)
{
    for (std::int64_t broad : {0, 1})
        for (std::int64_t map = 0; map < static_cast<std::int64_t>(kMaps.size()); ++map)
            for (std::int64_t objects : {50, 150, 500, 1000})
                b->Args({map, objects, broad, 0});
    for (std::int64_t objects : {150, 1000})
        b->Args({static_cast<std::int64_t>(kMaps.size()) - 1, objects, 1, 1});
}
BENCHMARK(BM_StageFrameChips)
    ->Apply(Cases)
    ->ArgNames({"map", "objects", "grid", "mixed"})
    ->Unit(benchmark::kMillisecond);

// A demo stage (world 1 to 3, stage 1) after its settling frames, standing idle.
void BM_StageFrameDemoStage(benchmark::State& state)
{
    const auto world = static_cast<int>(state.range(0));
    const bool broadPhase = state.range(1) != 0;
    BenchStageGame game;
    if (!game.Enter(state, world, 1))
        return;
    TimeFrames(state, broadPhase);
}
BENCHMARK(BM_StageFrameDemoStage)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"world", "grid"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
