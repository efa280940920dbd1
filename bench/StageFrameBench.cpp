// One full stage frame on the busiest test stage (200 x 150 cells, 5,649 chips, 300 objects): the
// stage scene's update with every world pass, and its draw pass into the queue with the flush and
// the present, in the whole game started headless with the generated data (every sheet the stage
// draws is loaded, so the draws are real). The headless backend records the quads without
// rasterising them, so the figure is the game's and the engine's own work.
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/cStageScene.hpp"
#include "support/TempFolder.hpp"
#include "world/GameLayer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

void BM_StageFrameBusiestStage(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const std::string data = platform::os::ExecutableFolder() + "/data.bin";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("no generated data.bin beside the benchmark binary");
        return;
    }
    std::ifstream in(std::string(WORLD_TEST_STAGES) + "/9_2.stage", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::StageDocument stage;
    std::string error;
    if (!toolkit::CompileStageSource(text.str(), "9_2.stage", stage, error)
        || !folder.Write("data2/stage/9_2.dsm", toolkit::EncodeStageFile(stage))) {
        state.SkipWithError(error.empty() ? "cannot write the stage file" : error.c_str());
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
    g_StageScene.World = 9;
    g_StageScene.Stage = 2;
    g_StageScene.LoadCommonAssets();
    g_GameScene = eGameScene::Stage;
    g_StageScene.Enter();
    for (int i = 0; i < 5000 && !(g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded()); ++i) {
        g_StageScene.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!g_StageScene.AssetsReady) {
        state.SkipWithError("the stage's images did not load");
    } else {
        for (auto _ : state)
            g_StageScene.Update();
        state.counters["quads"] =
            static_cast<double>(backend.HeadlessGraphicsPart().LastFrameQuads().size());
    }
    EndGameMain();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_StageFrameBusiestStage)->Unit(benchmark::kMicrosecond);

} // namespace
