// One effect pass with both pools full: all 2,400 records of the first pool and all 500 of the
// second active, every kind with a rule in turn, at ages spread over their lives, each queuing
// its draws (the sheets hold cell layouts only: the pass is measured, not the rasteriser).
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "game/GameLayer.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Every kind with a rule, the emitters included.
constexpr int kKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,  19,  20,
                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,  35,  38,  39,  40,  50,  52,
                          56, 58, 59, 70, 71, 72, 73, 101, 102, 104, 105, 106, 107, 108, 109, 110, 127, 128, 129,
                          130, 133, 134, 135, 140, 160, 166, 199, 200, 201, 203, 300};

void BM_EffectPassBothPoolsFull(benchmark::State& state)
{
    platform::headless::InstallHeadless();
    ResetGameProgram();
    SetSpriteSheetCount(450);
    ReserveDrawQueue(1000);
    BuildObjectPools();

    // Cell layouts without pictures: draws are checked and queued as in a stage.
    SpriteSheetDef cells;
    cells.cells.resize(32);
    for (SpriteCell& c : cells.cells)
        c.width = c.height = c.fullWidth = c.fullHeight = 16;
    for (int slot = 0; slot < 450; ++slot) {
        CSpriteSheet& sheet = SpriteSheetTable[static_cast<std::size_t>(slot)];
        sheet.definition = (slot == 12 || slot == 16 || slot == 18) ? nullptr : &cells;
        sheet.drawHandles.assign(sheet.definition ? 32 : 1, 0);
        sheet.deleteDrawHandlesOnUnload = false;
        sheet.imagesReleasedElsewhere = true;
    }

    // Fill the first pool through the ring, then let the records run a few frames so that
    // they stand at different points of their lives; the second pool copies the first's mix.
    CharacterManager& m = g_CharacterManager;
    const std::size_t count = sizeof(kKinds) / sizeof(kKinds[0]);
    for (int i = 0; i < m.effectLimit; ++i) {
        const int kind = kKinds[static_cast<std::size_t>(i) % count];
        m.CreateEffect({.x = static_cast<float>(i * 37 % 480),
                        .y = static_cast<float>(i * 91 % 480),
                        .kind = static_cast<EffectKind>(kind),
                        .speed = 1.0f,
                        .angle = i * 1000,
                        .cell = kind == 30 || kind == 31 || kind == 32 ? 60 : i % 4,
                        .scaleStep = 0.01f,
                        .life = i % 3 == 0 ? 50 : 0,
                        .subtype = i % 5 == 0 ? 1 : 0});
    }
    for (int i = 0; i < m.effectLimit; ++i) {
        cEffect& e = *m.effects[static_cast<std::size_t>(i)];
        for (int f = i % 12; f > 0 && e.active; --f)
            e.UpdateAndDraw();
        // Records that ended while ageing start again as themselves, so every record is active.
        if (!e.active) {
            e.type = kKinds[static_cast<std::size_t>(i) % count];
            e.age = 0;
            e.active = 1;
        }
    }
    for (int i = 0; i < m.effectLimitB; ++i)
        *m.effectsB[static_cast<std::size_t>(i)] = *m.effects[static_cast<std::size_t>(i)];
    std::vector<cEffect> snapshotA;
    std::vector<cEffect> snapshotB;
    for (const auto& e : m.effects)
        snapshotA.push_back(*e);
    for (const auto& e : m.effectsB)
        snapshotB.push_back(*e);

    std::size_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < snapshotA.size(); ++i)
            *m.effects[i] = snapshotA[i];
        for (std::size_t i = 0; i < snapshotB.size(); ++i)
            *m.effectsB[i] = snapshotB[i];
        m.effectCursor = 0;
        ClearDrawQueue();
        state.ResumeTiming();
        m.UpdateAndDrawEffects();
        draws = g_DrawQueue.size();
        benchmark::DoNotOptimize(g_DrawQueue.data());
    }
    state.counters["active"] = static_cast<double>(m.effectLimit + m.effectLimitB);
    state.counters["draws"] = static_cast<double>(draws);
    ClearDrawQueue();
    for (CSpriteSheet& sheet : SpriteSheetTable) {
        sheet.drawHandles.clear();
        sheet.definition = nullptr;
    }
    ResetApplicationState();
    g_GameHooks = GameHooks {};
}

BENCHMARK(BM_EffectPassBothPoolsFull)->Unit(benchmark::kMicrosecond);

} // namespace
