// One full stage frame on the busiest contact-gimmick stage (tests/actors/stages/gimmicks.stage:
// eighteen saws, each scanning every map object and chip every frame, among springs, spikes,
// switches, switched blocks, belts and arrows): the stage scene's update with every world pass and
// its draw pass, in the whole game started headless with the generated data.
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
#include "world/CharacterManager.hpp"
#include "world/GameLayer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

void BM_StageFrameBusiestGimmickStage(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const std::string data = platform::os::ExecutableFolder() + "/data.bin";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("no generated data.bin beside the benchmark binary");
        return;
    }
    std::ifstream in(std::string(ACTOR_TEST_STAGES) + "/gimmicks.stage", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::StageDocument stage;
    std::string error;
    if (!toolkit::CompileStageSource(text.str(), "gimmicks.stage", stage, error)
        || !folder.Write("data2/stage/9_3.dsm", toolkit::EncodeStageFile(stage))) {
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
    g_StageScene.Stage = 3;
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
        int live = 0;
        for (const auto& o : g_CharacterManager.objects)
            live += o->removed ? 0 : 1;
        state.counters["objects"] = static_cast<double>(live);
        state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
        state.counters["quads"] = static_cast<double>(backend.HeadlessGraphicsPart().LastFrameQuads().size());
        state.counters["scene_state"] = static_cast<double>(static_cast<int>(g_StageScene.State));
    }
    EndGameMain();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_StageFrameBusiestGimmickStage)->Unit(benchmark::kMicrosecond);

} // namespace
