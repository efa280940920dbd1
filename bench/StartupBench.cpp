// Start-up to the first presented frame, and the cost of an idle paced frame, on the headless
// backend (no window or GPU, so the numbers are the game's own work).
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// The whole program from ApplicationMain to the first presented frame, then a quit, with the
// generated demo data (linked into a fresh folder, so the saves written land there).
void BM_StartUpToFirstPresentedFrame(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const std::string data = platform::os::ExecutableFolder() + "/data.bin";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("no generated data.bin beside the benchmark binary");
        return;
    }
    std::filesystem::create_symlink(data, folder / "data.bin");
    for (auto _ : state) {
        auto& backend = platform::headless::InstallHeadless();
        backend.HeadlessSystemPart().SetExecutableFolder(folder.Path());
        backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        g_GameHooks.updateTitle = [] {
            platform::Graphics().ClearScreen();
            PresentFrame();
            g_QuitRequested = true;
        };
        benchmark::DoNotOptimize(ApplicationMain());
        platform::Uninstall();
    }
    g_GameHooks = GameHooks {};
    platform::Log::SetFolder("");
}
BENCHMARK(BM_StartUpToFirstPresentedFrame)->Unit(benchmark::kMillisecond);

// One idle frame (frame step with its real pacing wait, an empty scene, clear and present) on
// the machine's own clock. Wall time is the frame period; CPU time is what a frame costs,
// mostly the final spin on the clock.
void BM_IdlePacedFrame(benchmark::State& state)
{
    testsupport::TempFolder folder;
    auto& backend = platform::headless::InstallHeadless();
    backend.HeadlessSystemPart().SetExecutableFolder(folder.Path());
    backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
    backend.HeadlessSystemPart().SetRealClock(true);
    ResetApplicationState();
    g_WindowTitle = kGameTitle;
    g_EngineSettings.waitVSync = false;
    platform::WindowSettings window;
    window.width = 640;
    window.height = 480;
    platform::System().Start(window);
    g_GameRunning = true;
    for (auto _ : state) {
        StepFrame();
        RunMainLoopPass();
        platform::Graphics().ClearScreen();
        PresentFrame();
    }
    ResetApplicationState();
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_IdlePacedFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(240);

} // namespace
