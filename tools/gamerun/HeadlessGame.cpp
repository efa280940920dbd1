/*
 * Runs the game without a window, one fixed frame at a time. The calls go in order: Prepare links
 * data.bin beside the given folder and resets the program, then Start begins the game's main.
 * OpenStage, Frame and the wait helpers come next, and Stop ends the run. Each frame advances the
 * clock by one sixtieth of a second, updates the held keys and steps the game. Only PictureFrame
 * switches on rasterising, then copies the front buffer.
 */
#include "gamerun/HeadlessGame.hpp"

#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "brimel/input/InputDevices.hpp"
#include "game/GameLayer.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/OsServices.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cTitleScene.hpp"

#include <filesystem>

namespace gamerun {

namespace {

// One sixtieth of a second, rounded to the microsecond.
constexpr std::int64_t kMicrosecondsPerFrame = 16'667;

} // namespace

HeadlessGame::~HeadlessGame()
{
    Stop();
    if (m_Prepared) {
        // Global state is reset only when Prepare succeeded.
        ResetApplicationState();
        g_GameHooks = GameHooks {};
    }
}

std::string HeadlessGame::DataBin() { return platform::os::ExecutableFolder() + "/data.bin"; }

bool HeadlessGame::Prepare(const std::string& executableFolder)
{
    std::error_code ec;
    if (!std::filesystem::exists(DataBin(), ec))
        return false;
    // A link that already exists, or any other error, makes Prepare fail before any state is
    // touched.
    std::filesystem::create_symlink(DataBin(), std::filesystem::path(executableFolder) / "data.bin", ec);
    if (ec)
        return false;
    m_Backend.HeadlessSystemPart().SetDesktopSize(800, 600);
    ResetGameProgram();
    m_Prepared = true;
    return true;
}

bool HeadlessGame::Start()
{
    PrepareApplication();
    m_Started = BeginGameMain();
    Brimel::Input::KeyboardKeyMap[0][8] = kLookKey;
    Brimel::Input::KeyboardKeyMap[0][9] = kPauseKey;
    // Most frames only need their state; pictures switch the rasteriser on for one frame.
    m_Backend.HeadlessGraphicsPart().SetRasterise(false);
    return m_Started;
}

bool HeadlessGame::Stop()
{
    // A second call, or a call without Start, does nothing and reports success.
    if (!m_Started)
        return true;
    const bool savesWritten = EndGameMain();
    ShutdownEngine();
    m_Started = false;
    return savesWritten;
}

void HeadlessGame::OpenStage(int world, int stage)
{
    g_StageScene.World = world;
    g_StageScene.Stage = stage;
    g_StageScene.LoadCommonAssets();
    g_GameScene = eGameScene::Stage;
    g_StageScene.Enter();
}

bool HeadlessGame::Frame(const std::set<int>& keys)
{
    m_Backend.HeadlessSystemPart().AdvanceMicroseconds(kMicrosecondsPerFrame);
    // Keys held last frame but absent now are released first; every requested key is then pressed
    // again each frame.
    for (const int key : m_KeysDown)
        if (!keys.contains(key))
            m_Backend.HeadlessInputPart().SetKey(key, false);
    for (const int key : keys)
        m_Backend.HeadlessInputPart().SetKey(key, true);
    m_KeysDown = keys;
    // When the step fails, the main loop pass is skipped and the frame is not counted.
    if (!StepFrame())
        return false;
    RunMainLoopPass();
    ++m_Frames;
    return true;
}

void HeadlessGame::Frames(int count, const std::set<int>& keys)
{
    // Frame's result is ignored here, so the count runs out even after a failed step.
    for (int i = 0; i < count; ++i)
        Frame(keys);
}

platform::Bitmap HeadlessGame::PictureFrame(const std::set<int>& keys)
{
    platform::headless::HeadlessGraphics& graphics = m_Backend.HeadlessGraphicsPart();
    graphics.SetRasterise(true);
    Frame(keys);
    graphics.SetRasterise(false);
    platform::Bitmap picture;
    picture.width = graphics.Width();
    picture.height = graphics.Height();
    picture.pixels = graphics.FrontPixels();
    return picture;
}

bool HeadlessGame::StageReady() { return g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded(); }

// Each wait step is a frame with no keys held.
bool HeadlessGame::FramesUntilReady() { return WaitForLoading(&StageReady, [this] { Frame(); }); }

bool HeadlessGame::FramesUntilTitleReady()
{
    return WaitForLoading([] { return g_TitleScene.AssetsReady; }, [this] { Frame(); });
}

} // namespace gamerun
