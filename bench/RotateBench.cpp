// The stage rotation's cost on the largest demo stage (3-5, 40 x 15 cells), in the whole game
// started headless with the generated data: one turning step of cStageScene::Rotate alone (every
// map chip, map object, pooled coin and body turned one step about the view's centre), and the
// whole frame of the Rotate state with its draw pass, flush and present. The rotation is given
// more steps than the run can use, so every iteration is a turning step.
#include "actors/bodies/cPlayer.hpp"
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "game/GameLayer.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/cStageScene.hpp"
#include "support/TempFolder.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The game started headless on demo stage 3-5 in the middle of a rotation; closed again by the
// destructor.
class TurningStage
{
public:
    explicit TurningStage(benchmark::State& state) : m_State(state)
    {
        const std::string data = platform::os::ExecutableFolder() + "/data.bin";
        if (!std::filesystem::exists(data)) {
            state.SkipWithError("no generated data.bin beside the benchmark binary");
            return;
        }
        std::filesystem::create_symlink(data, m_Folder / "data.bin");
        auto& backend = platform::headless::InstallHeadless();
        backend.HeadlessSystemPart().SetExecutableFolder(m_Folder.Path());
        backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
        backend.HeadlessSystemPart().SetDesktopSize(800, 600);
        g_GameHooks = GameHooks {};
        WireGameHooks();
        ResetApplicationState();
        PrepareApplication();
        m_Started = BeginGameMain();
        if (!m_Started) {
            state.SkipWithError("the game did not start");
            return;
        }
        backend.HeadlessGraphicsPart().SetRasterise(false);
        cStageScene& scene = g_StageScene;
        scene.World = 3;
        scene.Stage = 5;
        scene.LoadCommonAssets();
        g_GameScene = eGameScene::Stage;
        scene.Enter();
        for (int i = 0; i < 5000 && !(scene.AssetsReady && scene.ImageLoadList.IsAllLoaded()); ++i) {
            scene.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!scene.AssetsReady || g_CharacterManager.chips.empty()) {
            state.SkipWithError("the stage did not load");
            return;
        }
        for (int i = 0; i < 20; ++i)
            scene.Update();
        // A quarter turn's worth of steps many times over, so the run never reaches the end.
        scene.State = StageSceneState::Rotate;
        scene.RotateClockwise = 0;
        scene.RotateSteps = 64 * 1'000'000;
        cStageScene::SetRotateDistances();
        scene.Update(); // the first step computes every target
        m_Ready = scene.State == StageSceneState::Rotate;
        if (!m_Ready)
            state.SkipWithError("the stage did not start turning");
    }

    ~TurningStage()
    {
        if (m_Started) {
            m_State.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
            m_State.counters["objects"] = static_cast<double>(g_CharacterManager.objects.size());
            m_State.counters["coins"] = static_cast<double>(g_CharacterManager.coins.size());
            EndGameMain();
            ShutdownEngine();
        }
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        platform::Uninstall();
        platform::Log::SetFolder("");
    }

    bool Ready() const { return m_Ready; }

private:
    benchmark::State& m_State;
    testsupport::TempFolder m_Folder;
    bool m_Started = false;
    bool m_Ready = false;
};

void BM_RotateStepLargestDemoStage(benchmark::State& state)
{
    TurningStage stage(state);
    if (!stage.Ready())
        return;
    for (auto _ : state)
        g_StageScene.Rotate();
    if (g_StageScene.State != StageSceneState::Rotate)
        state.SkipWithError("the rotation ended during the run");
}
BENCHMARK(BM_RotateStepLargestDemoStage)->Unit(benchmark::kMicrosecond);

void BM_RotateFrameLargestDemoStage(benchmark::State& state)
{
    TurningStage stage(state);
    if (!stage.Ready())
        return;
    for (auto _ : state)
        g_StageScene.Update();
    if (g_StageScene.State != StageSceneState::Rotate)
        state.SkipWithError("the rotation ended during the run");
}
BENCHMARK(BM_RotateFrameLargestDemoStage)->Unit(benchmark::kMicrosecond);

} // namespace
