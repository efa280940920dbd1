// The busiest frame of the demo talk, with the generated data (the most draw requests of the
// whole run): the choice after the owl's longest line: two choice rows over the window, that
// line (with a larger word in it), both charas, the moon piece bobbing on its persistent loop, a
// spinning sparkle, the window with its buttons and glyph labels, the background and the world's
// effects. One iteration is one talk frame: input, the talk's update (with the world's pass),
// its draw, the draw queue flushed (the headless present is not timed); with and without the
// headless pixel work.
#include "app/Application.hpp"
#include "app/GameFonts.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "game/GameLayer.hpp"
#include "platform/OsServices.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"
#include "talk/ADVManager.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/zimzimADV.hpp"
#include "talk/zimzimADVDrawLayer.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kKeyDecide = 0x2C;

// One talk frame up to the flushed draw queue (the present is the platform's, not timed).
void RunFrame(platform::headless::HeadlessBackend& backend, std::vector<int> keys)
{
    backend.HeadlessInputPart().QueueFrame(platform::headless::InputFrame {.keys = std::move(keys)});
    Brimel::Input::UpdateInput();
    ADVManager::GetInstance()->Update();
    ADVManager::GetInstance()->Draw();
    FlushDrawQueue();
    ClearDrawQueue();
}

void BM_BusiestDemoTalkFrame(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::path(platform::os::ExecutableFolder()) / "data.bin";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("no generated data.bin beside the benchmark");
        return;
    }
    testsupport::TempFolder folder;
    std::filesystem::create_symlink(data, folder / "data.bin");
    auto& backend = platform::headless::InstallHeadless();
    backend.HeadlessSystemPart().SetExecutableFolder(folder.Path());
    backend.HeadlessSystemPart().SetVirtualCurrentFolder(true);
    ResetGameProgram();
    backend.HeadlessSystemPart().SetCurrentFolder(folder.Path());
    Brimel::File::SetArchiveMountSlot(15, "", "data.bin");
    Brimel::File::InitFileSystem();
    platform::WindowSettings window;
    window.width = 1920;
    window.height = 1080;
    if (!backend.HeadlessSystemPart().Start(window)) {
        state.SkipWithError("the headless platform did not start");
        return;
    }
    Brimel::CreateFontSlots();
    SetSpriteSheetCount(450);
    LoadGameFonts();
    BuildObjectPools();
    backend.HeadlessGraphicsPart().SetRasterise(state.range(0) != 0);

    auto* talk = static_cast<zimzimADV*>(ADVManager::GetInstance()->Layer());
    ADVManager::GetInstance()->Start("talk/script/demo.lua");
    // Decide every eighth frame until the choice waits (it waits for ever without input).
    for (int frame = 0; frame < 3000 && talk->InputState() != BasicADVLayer::kStateChoice; ++frame)
    {
        RunFrame(backend, frame % 8 == 0 ? std::vector<int> {kKeyDecide} : std::vector<int> {});
        platform::Graphics().Flip();
    }
    if (talk->InputState() != BasicADVLayer::kStateChoice) {
        state.SkipWithError("the demo did not reach its choice");
        return;
    }
    for (auto _ : state) {
        RunFrame(backend, {});
        state.PauseTiming();
        platform::Graphics().Flip();
        state.ResumeTiming();
    }
    state.counters["draw_objects"] = static_cast<double>(talk->Context()->Count());
    state.counters["quads"] = static_cast<double>(backend.HeadlessGraphicsPart().LastFrameQuads().size());

    ClearDrawQueue();
    ShutdownEngine();
    ResetApplicationState();
    g_GameHooks = GameHooks {};
}
BENCHMARK(BM_BusiestDemoTalkFrame)->Arg(0)->Arg(1)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

} // namespace
