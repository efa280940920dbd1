// Fixture of the town figures' and the tutorial board's tests: the whole game on the headless
// backend with the generated data set (the figure sheets, the balloon pieces, font 0), a demo
// stage entered as the stage select enters it, and helpers that make a figure through the
// factory, put the decoy at an exact distance from it, and read the draw commands one call of
// an object's draw queued.
#pragma once

#include "actors/DemoStagePlay.hpp"
#include "actors/DemoStageRun.hpp"
#include "support/GameSession.hpp"
#include "support/HeadlessSession.hpp"

#include "app/SaveData.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace towntest {

class TownTest : public ::testing::Test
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

    static std::string ScriptPath(int world, int stage) { return demostage::DemoStagePlay::ScriptPath(world, stage); }
    bool Begin(int world, int stage) { return m_Demo.Begin(world, stage); }
    bool RunUntil(const std::function<bool()>& done, int limit) { return m_Demo.RunUntil(done, limit); }
    static cEnemyObjectBase* FirstOfKind(int kind) { return demostage::DemoStagePlay::FirstOfKind(kind); }
    static int CountOfKind(int kind) { return demostage::DemoStagePlay::CountOfKind(kind); }
    int ScriptFrames() const { return m_Demo.ScriptFrames(); }

    // The game started on stage (world, stage) with its pictures in, the stage's own objects
    // removed (a test makes the ones it needs), the view at the origin and no decoy out.
    bool OpenQuietStage(int world, int stage)
    {
        if (!StartGame())
            return false;
        OpenStage(world, stage);
        if (!FramesUntilReady())
            return false;
        g_StageScene.Enter();
        Frames(12);
        for (const auto& o : g_CharacterManager.objects)
            o->removed = 1;
        g_CharacterManager.objects.clear();
        g_StageCamera.ScrollX = 0.0f;
        g_StageCamera.ScrollY = 0.0f;
        cDecoiObj.active = 0;
        return true;
    }

    // An object of `kind` made by the factory at (x, y), as a stage places one.
    template <typename T = cEnemyObjectBase>
    static T& Make(int kind, float x, float y, int param = 0)
    {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = kind, .param = param, .placeMark = 1, .x = x, .y = y});
        EXPECT_NE(o, nullptr) << kind;
        T* typed = dynamic_cast<T*>(o);
        EXPECT_NE(typed, nullptr) << "kind " << kind << " is not made as the expected class";
        return *typed;
    }

    // The decoy out and standing `dx` to the right of (x, y) as the distance measures it (at its
    // hit centre, where it stood at the end of the last frame).
    static void DecoyAt(float x, float y, float dx)
    {
        cDecoi& d = cDecoiObj;
        d.active = 1;
        d.decoyMode = 0;
        d.committedX = x + dx;
        d.committedY = y - static_cast<float>(d.hitCentreOffsetY);
    }

    // The commands queued while `f` runs.
    template <typename F>
    static std::vector<DrawCommand> Queued(F&& f)
    {
        g_DrawQueue.clear();
        f();
        std::vector<DrawCommand> out(g_DrawQueue.begin(), g_DrawQueue.end());
        g_DrawQueue.clear();
        return out;
    }

    static std::vector<DrawCommand> OnSheet(const std::vector<DrawCommand>& all, int slot)
    {
        std::vector<DrawCommand> out;
        for (const DrawCommand& d : all)
            if (d.sheet == SpriteSheetAt(slot))
                out.push_back(d);
        return out;
    }

    // The progress mark that shows the hermit (ids 60-69) to the current slot.
    static void ProgressFlagOn() { g_SaveData.ProgressFlags[0][1] = 1; }

    static int& TalkCounter(int k) { return g_SaveData.TalkCounters[0][static_cast<std::size_t>(k)]; }

private:
    testsupport::HeadlessSession m_Headless;
    testsupport::GameSession m_Game {m_Headless};
    demostage::DemoStagePlay m_Demo {m_Game};
};

} // namespace towntest
