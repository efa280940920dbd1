// A demo stage played from its replay for 7,200 frames (the replay's whole length), headless:
// the whole game started with the generated data, stage 2-1 entered as the board enters it,
// its demo replay read from the data (txt/save_replay2_1.dat) and played back through the
// replay channels, each frame a whole main-loop pass (frame step, input channels, replay step,
// the stage's update and draw into the queue, the flush and the present). The headless backend
// records the quads without rasterising them. The figure is frames per second.
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/ReplayData.hpp"
#include "game/GameLayer.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/ReplayFiles.hpp"
#include "scenes/cStageScene.hpp"
#include "support/TempFolder.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kWorld = 2;
constexpr int kStage = 1;
constexpr std::int64_t kMicrosecondsPerFrame = 16'667;

void BM_DemoReplay7200Frames(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const std::string data = platform::os::ExecutableFolder() + "/data.bin";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("no generated data.bin beside the benchmark binary");
        return;
    }
    std::filesystem::create_symlink(data, folder / "data.bin");

    auto& backend = platform::headless::InstallHeadless();
    backend.HeadlessSystemPart().SetExecutableFolder(folder.Path());
    backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
    backend.HeadlessSystemPart().SetDesktopSize(800, 600);
    g_GameHooks = GameHooks {};
    WireGameHooks();
    ResetApplicationState();
    PrepareApplication();
    if (!BeginGameMain()) {
        state.SkipWithError("the game did not start");
        return;
    }
    backend.HeadlessGraphicsPart().SetRasterise(false);
    const auto pass = [&backend] {
        backend.HeadlessSystemPart().AdvanceMicroseconds(kMicrosecondsPerFrame);
        if (StepFrame())
            RunMainLoopPass();
    };

    g_StageScene.World = kWorld;
    g_StageScene.Stage = kStage;
    g_StageScene.LoadCommonAssets();
    g_GameScene = eGameScene::Stage;
    g_StageScene.Enter();
    for (int i = 0; i < 5000 && !(g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded()); ++i) {
        pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!g_StageScene.AssetsReady) {
        state.SkipWithError("the stage's images did not load");
    } else if (!LoadDemoReplay()) {
        state.SkipWithError("no demo replay of stage 2-1 in the data");
    } else {
        std::int64_t frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            g_StageScene.Enter();
            ReplayData::Playback = 1;
            ReplayData::FrameIndex = 0;
            state.ResumeTiming();
            for (int f = 0; f < ReplayData::kFrameCount; ++f)
                pass();
            frames += ReplayData::kFrameCount;
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["stage"] = g_GameScene == eGameScene::Stage ? 1.0 : 0.0;
    }
    EndGameMain();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_DemoReplay7200Frames)->Unit(benchmark::kMillisecond);

} // namespace
