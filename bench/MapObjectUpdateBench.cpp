// The map objects' collision update in one frame, as the stage frame runs it (contact reset and
// Update for each active object: the shot test, every solid object and chip, the view sides and
// the push-apart), with 150 active objects in one view of the busiest test stage (200 x 150
// cells, 5,649 chips, 300 objects of its own). A second row runs the objects' whole frame:
// activation, knock-back and action, the update, and the end-of-frame bookkeeping.
#include "actors/bodies/cPlayerBullet.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "game/GameLayer.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/cStageScene.hpp"
#include "support/TempFolder.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr int kActiveObjects = 150;

// A walking object under gravity, as most enemies move.
class Walker : public cEnemyObjectBase
{
public:
    void Action() override { MoveWithGravity(); }
};

// The stage world of the busiest test stage with 150 walkers (a third of them vulnerable, a
// tenth solid) spread over the view at its top-left, settled for a second of frames.
class BusyView
{
public:
    bool Build(std::string& error)
    {
        std::ifstream in(std::string(WORLD_TEST_STAGES) + "/9_2.stage", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        toolkit::StageDocument stage;
        if (!toolkit::CompileStageSource(text.str(), "9_2.stage", stage, error))
            return false;
        if (!m_Folder.Write("game/data/stage/9_2.dsm", toolkit::EncodeStageFile(stage))) {
            error = "cannot write the stage file";
            return false;
        }
        auto& backend = platform::headless::InstallHeadless();
        backend.HeadlessSystemPart().SetExecutableFolder(m_Folder.Path());
        backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
        ResetGameProgram();
        backend.HeadlessSystemPart().SetCurrentFolder(m_Folder / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        SetSpriteSheetCount(450);
        BuildObjectPools();
        g_StageScene.World = 9;
        g_StageScene.Stage = 2;
        g_StageWorld.Clear();
        if (!g_StageWorld.Load()) {
            error = "the stage did not load";
            return false;
        }
        g_StageScene.ImageLoadList.FinishWithin(2000);

        g_StageCamera.ScrollX = 0.0f;
        g_StageCamera.ScrollY = 0.0f;
        g_StageScene.ViewLeft = 0.0f;
        g_StageScene.ViewRight = 480.0f;
        g_StageScene.ViewTop = 0.0f;
        g_StageScene.ViewBottom = 480.0f;
        CharacterManager& m = g_CharacterManager;
        for (int i = 0; i < kActiveObjects; ++i) {
            auto o = std::make_unique<Walker>();
            o->id = static_cast<std::int32_t>(m.nextObjectId++);
            o->SetPosition(48.0f + static_cast<float>(i % 15) * 26.0f, 48.0f + static_cast<float>(i / 15) * 38.0f);
            o->halfSizeX = o->halfSizeY = 12.0f;
            o->radius = 12.0f;
            o->speed = i % 2 == 0 ? 1.5f : -1.5f;
            o->vulnerable = i % 3 == 0 ? 1 : 0;
            o->hp = o->maxHp = 50.0f;
            o->blockKind = i % 10 == 0 ? 2 : 0;
            o->active = 1;
            m.objects.push_back(std::move(o));
        }
        // Shots in flight high in the view, for the vulnerable objects' shot test.
        for (int i = 0; i < 20; ++i) {
            cPlayerBullet& s = *m.playerShots[static_cast<std::size_t>(i)];
            s.active = 1;
            s.x = 40.0f + static_cast<float>(i) * 20.0f;
            s.y = 4.0f;
            s.radius = 6.0f;
            s.id = 100 + i;
            s.damage = 1.0f;
        }
        for (int frame = 0; frame < 60; ++frame)
            WholeFrame();
        return true;
    }

    ~BusyView()
    {
        platform::WaitForLoadingThread();
        ReleaseSpriteSheetTable();
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        platform::Uninstall();
        platform::Log::SetFolder("");
    }

    // The object pass of the stage frame: contact reset and collision update.
    static int UpdatePass()
    {
        CharacterManager& m = g_CharacterManager;
        int updated = 0;
        for (std::size_t i = 0; i < m.objects.size(); ++i) {
            cEnemyObjectBase& o = *m.objects[i];
            if (!o.active || o.removed || o.hp <= 0.0f)
                continue;
            m.current = &o;
            o.ResetContactFlags();
            o.Update();
            ++updated;
        }
        return updated;
    }

    static void WholeFrame()
    {
        CharacterManager& m = g_CharacterManager;
        m.Update();
        m.PreMoveObjects();
        UpdatePass();
        for (std::size_t i = 0; i < m.objects.size(); ++i) {
            cEnemyObjectBase& o = *m.objects[i];
            if (o.active && !o.removed) {
                m.current = &o;
                o.PostUpdate();
            }
        }
    }

private:
    testsupport::TempFolder m_Folder;
};

void BM_MapObjectUpdatePass150Active(benchmark::State& state)
{
    BusyView view;
    std::string error;
    if (!view.Build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int updated = 0;
    for (auto _ : state)
        updated = BusyView::UpdatePass();
    state.counters["updated"] = static_cast<double>(updated);
    state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
    state.counters["objects"] = static_cast<double>(g_CharacterManager.objects.size());
}
BENCHMARK(BM_MapObjectUpdatePass150Active)->Unit(benchmark::kMillisecond);

void BM_MapObjectWholeFrame150Active(benchmark::State& state)
{
    BusyView view;
    std::string error;
    if (!view.Build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        BusyView::WholeFrame();
    state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
}
BENCHMARK(BM_MapObjectWholeFrame150Active)->Unit(benchmark::kMillisecond);

} // namespace
