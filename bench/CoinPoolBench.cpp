// One whole stage frame of demo stage 1-8 with the coin pool's 500 records all out and flying
// home to the heroine: the coins' actions, their updates with the collection test against the
// three bodies, their post-updates and their draws, among all the stage's other passes, the
// flush and the present, in the whole game started headless with the generated data. The coins
// are put back in a spread grid before each frame (outside the timing) so that none reaches her
// and the pool stays full. Run with 0 coins out, the same frame gives the stage's cost without them.
#include "actors/Coin.hpp"
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/cStageScene.hpp"
#include "support/TempFolder.hpp"
#include "world/CharacterManager.hpp"
#include "world/GameLayer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <thread>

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
    g_StageScene.World = 1;
    g_StageScene.Stage = 8;
    g_StageScene.LoadCommonAssets();
    g_GameScene = eGameScene::Stage;
    g_StageScene.Enter();
    for (int i = 0; i < 5000 && !(g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded()); ++i) {
        g_StageScene.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!g_StageScene.AssetsReady || g_CharacterManager.coinLimit != 500
        || g_CharacterManager.coins.size() < static_cast<std::size_t>(g_CharacterManager.coinLimit)) {
        state.SkipWithError("the stage's images did not load, or the pool is not 500 coins");
    } else {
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
        state.counters["quads"] = static_cast<double>(backend.HeadlessGraphicsPart().LastFrameQuads().size());
    }
    EndGameMain();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_StageFrameAllPoolCoinsHoming)->Arg(500)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
