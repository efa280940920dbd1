// Fixture of the title's and the stage select's tests: the whole game started on the headless
// backend with the generated data (as the stage-scene fixture does), run to its first title
// frame with the pictures in. Single frames of a scene are driven either through the main loop
// (Frame, with keys) or by calling the scene's Update with the input channels set by the test
// (the devices are not read then, so a counter stays what the test wrote).
#pragma once

#include "support/LayoutPicture.hpp"
#include "support/GameSession.hpp"
#include "support/HeadlessSession.hpp"
#include "support/StageSceneFixture.hpp"

#include "app/AppGlobals.hpp"
#include "app/cInputFunc.hpp"
#include "app/ReplayData.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/PngWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/cTitleScene.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace scenetest {

class TitleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Game.SetUp();
    }

    void TearDown() override
    {
        m_Game.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    static std::string DataBin() { return testsupport::GameSession::DataBin(); }
    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_Game.WriteStage(world, stage, doc); }
    bool StartGame() { return m_Game.StartGame(); }
    bool StopGame() { return m_Game.StopGame(); }
    void OpenStage(int world, int stage) { m_Game.OpenStage(world, stage); }
    bool Frame(const std::set<int>& keys = {}) { return m_Game.Frame(keys); }
    void Frames(int count, const std::set<int>& keys = {}) { m_Game.Frames(count, keys); }
    bool FramesUntilReady() { return m_Game.FramesUntilReady(); }
    bool FramesUntilTitleReady() { return m_Game.FramesUntilTitleReady(); }
    void HoldChannel(int channel, int frames, int firstValue = 1, int fromNextFrame = 0)
    {
        m_Game.HoldChannel(channel, frames, firstValue, fromNextFrame);
    }
    platform::Bitmap PictureFrame(const std::string& name, const std::set<int>& keys = {})
    {
        return m_Game.PictureFrame(name, keys);
    }
    int FramesRun() const { return m_Game.FramesRun(); }
    gamerun::HeadlessGame& Game() { return m_Game.Game(); }

    // Start-up up to the first title frame whose pictures are in.
    void StartToTitle()
    {
        ASSERT_TRUE(StartGame());
        ASSERT_TRUE(FramesUntilTitleReady());
    }

    // Every input channel back to 0.
    static void ReleaseAll() { g_InputFunc = cInputFunc {}; }
    // One title frame with one button's counter at 1 (a press), the others released.
    static void Press(int cInputFunc::*button)
    {
        ReleaseAll();
        g_InputFunc.*button = 1;
        TitleFrame();
        ReleaseAll();
    }

    // How often a sound file has been started; the title's players are waited for first.
    int Plays(const char* path)
    {
        g_TitleScene.SoundLoadList.FinishWithin(5000);
        return Backend().HeadlessAudioPart().PlayCount(path);
    }

    // The last presented frame drawn again at the 1920 x 1080 layout, written to screenshots/.
    platform::Bitmap LayoutPicture(const std::string& name)
    {
        const platform::Bitmap picture = testsupport::RasteriseAtLayout(Graphics(), Graphics().LastFrameQuads());
        EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile(name), picture)) << name;
        return picture;
    }

    // One title frame with the channels as the test set them.
    static void TitleFrame() { g_TitleScene.Update(); }
    static void TitleFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            TitleFrame();
    }
    static void StageSelectFrame() { g_StageSelectScene.Update(); }

    // The draw commands of the last frame that drew from `slot`.
    static std::vector<DrawCommand> CommandsOf(int slot)
    {
        std::vector<DrawCommand> out;
        const CSpriteSheet* sheet = SpriteSheetAt(slot);
        for (const DrawCommand& c : g_DrawQueue)
            if (c.sheet == sheet)
                out.push_back(c);
        return out;
    }

private:
    testsupport::HeadlessSession m_Headless;
    testsupport::GameSession m_Game {m_Headless};
};

} // namespace scenetest
