// One stage frame (update and the draw pass into the queue) on the turret stage with both pools
// full in view: 600 enemy bullets of mixed patterns circling in the room's open middle, each past
// its first 10 px so every one runs its world tests each frame, and 200 player shots. Bullets or
// shots that ended in a frame are put back before the next, so every frame carries the full load.
// The whole game runs headless with the generated data; the quads are recorded, not rasterised.
#include "actors/EnemyBullet.hpp"
#include "actors/cPlayerBullet.hpp"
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

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// A mix of looks: plain, flame, rectangle, cell and animated patterns.
constexpr std::array<int, 12> kPatterns {36, 41, 4, 9, 13, 17, 21, 25, 33, 37, 44, 47};

void FillPools(bool first)
{
    CharacterManager& m = g_CharacterManager;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.enemyBulletLimit); ++i) {
        EnemyBullet& b = *m.enemyBullets[i];
        if (b.active && !first)
            continue;
        const float x = 80.0f + static_cast<float>(i % 30) * 11.0f;
        const float y = 150.0f + static_cast<float>(i / 30) * 7.0f;
        m.enemyBulletCursor = static_cast<std::int32_t>(i);
        m.SpawnEnemyBullet(x, y, kPatterns[i % kPatterns.size()], 1.0f, static_cast<float>(i * 977 % 65536), 300.0f,
                           0.0f, 0.0f, -1, 1.0f, u"");
        b.phase = 13; // a small circle in place
        b.travelled = 20.0f;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.playerShotLimit); ++i) {
        cPlayerBullet& s = *m.playerShots[i];
        if (s.active && !first)
            continue;
        s.active = 1;
        s.inPlay = 1;
        s.x = 100.0f + static_cast<float>(i % 20) * 14.0f;
        s.y = 340.0f + static_cast<float>(i / 20) * 4.0f;
        s.speed = 0.0f;
        s.radius = 6.0f;
        s.style = 1;
        s.alpha = 255;
        s.life = 100000;
        s.pierceCount = 1000;
    }
}

void BM_StageFrameTurretStageFullPools(benchmark::State& state)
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
    g_StageScene.World = 3;
    g_StageScene.Stage = 6;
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
        // The turrets hold their fire: the pools are the test's, and the heroine stays alive.
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == 180)
                o->option = 1.0e9f;
        FillPools(true);
        for (auto _ : state) {
            g_StageScene.Update();
            state.PauseTiming();
            FillPools(false);
            state.ResumeTiming();
        }
        int bullets = 0;
        for (const auto& b : g_CharacterManager.enemyBullets)
            bullets += b->active ? 1 : 0;
        state.counters["bullets"] = bullets;
        state.counters["quads"] = static_cast<double>(backend.HeadlessGraphicsPart().LastFrameQuads().size());
    }
    EndGameMain();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_StageFrameTurretStageFullPools)->Unit(benchmark::kMicrosecond);

} // namespace
