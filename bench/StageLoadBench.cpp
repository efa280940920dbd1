// Loading the largest test stage (200 x 150 cells, 30,000 cells, 400 objects): the whole stage
// load as stage entry runs it (clear, file through the mounts, msgpack, chips, objects), and the
// file's conversion alone.
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/StageCompiler.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"
#include "world/CStageInfo.hpp"
#include "world/CharacterManager.hpp"
#include "game/GameLayer.hpp"
#include "scenes/cStageScene.hpp"
#include "world/cStageWorld.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// The compiled bytes of the largest test stage; empty (with the reason) when it does not compile.
std::string LargestStageBytes(std::string& error)
{
    // The source is read whole in binary mode so the compiler gets the file byte for byte.
    std::ifstream in(std::string(WORLD_TEST_STAGES) + "/9_2.stage", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::StageDocument stage;
    if (!toolkit::CompileStageSource(text.str(), "9_2.stage", stage, error))
        return {};
    // The encoded bytes are what the game reads as a .dsm stage file; both benchmarks treat an
    // empty result as a failure and skip.
    return toolkit::EncodeStageFile(stage);
}

// Each iteration clears the world and loads stage 9-2 from a temporary game folder; the backend,
// mounts, sprite sheets and object pools are set up once before the loop.
void BM_LoadLargestTestStage(benchmark::State& state)
{
    std::string error;
    const std::string bytes = LargestStageBytes(error);
    if (bytes.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    testsupport::TempFolder folder;
    // This path under the temporary folder is where the stage load looks for stage 9-2 once the
    // current folder is set to its game subfolder.
    if (!folder.Write("game/data/stage/9_2.dsm", bytes)) {
        state.SkipWithError("cannot write the stage file");
        return;
    }
    auto& backend = platform::headless::InstallHeadless();
    backend.HeadlessSystemPart().SetExecutableFolder(folder.Path());
    backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
    ResetGameProgram();
    backend.HeadlessSystemPart().SetCurrentFolder(folder / "game");
    Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
    Brimel::File::InitFileSystem();
    SetSpriteSheetCount(450);
    BuildObjectPools();
    // World 9 and stage 2 choose which stage the load reads, matching the 9_2 file written above.
    g_StageScene.World = 9;
    g_StageScene.Stage = 2;

    for (auto _ : state) {
        // Clearing first makes every iteration a fresh load, not a load on top of the previous
        // stage's chips and objects.
        g_StageWorld.Clear();
        if (!g_StageWorld.Load()) {
            state.SkipWithError("the stage did not load");
            break;
        }
        // Keeps the loaded chips observable so the load is not dropped as unused work.
        benchmark::DoNotOptimize(g_CharacterManager.chips.data());
        state.PauseTiming();
        // Each load queues the chip sheet again; give the queued load back between runs.
        g_StageScene.ImageLoadList.FinishWithin(2000);
        state.ResumeTiming();
    }
    // The counters report the last load's totals, so a run shows whether the whole stage came in.
    state.counters["chips"] = static_cast<double>(g_CharacterManager.chips.size());
    state.counters["objects"] = static_cast<double>(g_CharacterManager.objects.size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // The loading thread is waited for before the sprite sheets are released and the backend
    // uninstalled, since chip sheet loads may still be queued.
    platform::WaitForLoadingThread();
    ReleaseSpriteSheetTable();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
    platform::Uninstall();
    platform::Log::SetFolder("");
}
BENCHMARK(BM_LoadLargestTestStage)->Unit(benchmark::kMillisecond);

// Times only the conversion of the encoded bytes into a CStageInfo, with no files, mounts or
// backend involved.
void BM_ConvertLargestTestStage(benchmark::State& state)
{
    std::string error;
    const std::string bytes = LargestStageBytes(error);
    if (bytes.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new CStageInfo for each iteration, so every conversion starts from an empty stage.
        CStageInfo info;
        benchmark::DoNotOptimize(
            info.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "9_2.dsm"));
    }
    // Throughput is the encoded size times the iterations; for example, a 1 MB file converted 100
    // times counts as 100 MB processed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ConvertLargestTestStage)->Unit(benchmark::kMillisecond);

} // namespace
