// Queuing and flushing 3,000 draw commands (a busy stage frame): sprite cells over five
// priorities, half of them turned. Once with the rasteriser off (the engine's own cost: the
// checks, the stable sort, the corner mathematics and the platform requests) and once with
// the headless software rasteriser drawing every 32x32 sprite into a 640x480 frame.
#include "brimel/EngineState.hpp"
#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCommands = 3000;

// Every call builds its own picture, backend and sheet, times filling and flushing the queue, then
// tears all of it down, so the two benchmarks share no state.
void RunDrawQueue(benchmark::State& state, bool rasterise)
{
    testsupport::TempFolder folder;
    platform::Bitmap picture;
    picture.width = 256;
    picture.height = 32;
    for (int i = 0; i < 256 * 32; ++i)
        picture.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
    toolkit::WritePngFile(folder / "cells.png", picture);

    auto& backend = platform::headless::InstallHeadless();
    platform::WindowSettings window;
    window.width = 640;
    window.height = 480;
    backend.HeadlessSystemPart().Start(window);
    backend.HeadlessGraphicsPart().SetRasterise(rasterise);
    platform::SetUseASyncLoadFlag(false);
    ResetEngineState();
    SetSpriteSheetCount(4);
    ReserveDrawQueue(1000);

    SpriteSheetDef def;
    def.imageFiles = {folder / "cells.png"};
    for (int i = 0; i < 8; ++i) {
        SpriteCell c;
        // Eight 32-pixel cells side by side cover the 256-pixel-wide picture, with source x from 0
        // to 224.
        c.sourceX = static_cast<std::uint16_t>(i * 32);
        c.width = c.height = c.fullWidth = c.fullHeight = 32;
        def.cells.push_back(c);
    }
    CSpriteSheet& sheet = SpriteSheetTable[1];
    const int image = Brimel::Resource::AcquireCachedHandle(&Brimel::Resource::PlatformLoadImage,
                                                            &Brimel::Resource::PlatformDeleteImage, def.imageFiles[0]);
    sheet.imageHandles = {image};
    sheet.drawHandles.assign(def.cells.size(), 0);
    // The sheet points at the local definition, so it must be unloaded before this function
    // returns.
    sheet.definition = &def;
    sheet.blendMode = 1;

    for (auto _ : state) {
        ClearDrawQueue();
        for (int i = 0; i < kCommands; ++i) {
            // Five priority levels, 40000 to 40400, repeating every five commands.
            const auto priority = static_cast<std::uint16_t>(40000 + (i % 5) * 100);
            // Even commands are unturned and odd ones turned, for example i = 3 gives angle 933.
            const std::int32_t angle = (i % 2) ? i * 311 : 0;
            // For i = 20 the cell is 4 at (120, 140), with flip 0; positions stay under 620 by 460
            // and flip cycles 0 to 3.
            sheet.DrawCell({.cell = i % 8,
                            .x = static_cast<float>((i * 37) % 620),
                            .y = static_cast<float>((i * 53) % 460),
                            .priority = priority,
                            .angle = angle,
                            .flip = i % 4});
        }
        FlushDrawQueue();
        // The flip sits inside the timed loop, so the rasterised run also pays for drawing the
        // frame.
        backend.HeadlessGraphicsPart().Flip();
        benchmark::DoNotOptimize(g_DrawQueue.data());
    }
    state.SetItemsProcessed(state.iterations() * kCommands);
    // The sheet is unloaded first, then the engine is reset, then the backend is removed.
    sheet.Unload();
    ResetEngineState();
    platform::Uninstall();
}

void BM_DrawQueue3000(benchmark::State& state) { RunDrawQueue(state, false); }
void BM_DrawQueue3000Rasterised(benchmark::State& state) { RunDrawQueue(state, true); }

BENCHMARK(BM_DrawQueue3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQueue3000Rasterised)->Unit(benchmark::kMicrosecond);

} // namespace
