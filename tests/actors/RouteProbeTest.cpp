// TEMPORARY probe (not committed): plays a stage source with a route script and prints a trace.
#include "support/StageSceneFixture.hpp"
#include "actors/cPlayer.hpp"
#include "common/ReplayScript.hpp"
#include "world/CharacterManager.hpp"
#include "scenes/cStageCamera.hpp"
#include "app/SaveData.hpp"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
class RouteProbe : public testsupport::StageSceneFixture {};

TEST_F(RouteProbe, Trace)
{
    const char* stage = std::getenv("PROBE_STAGE");
    const char* script = std::getenv("PROBE_SCRIPT");
    if (!stage || !script) GTEST_SKIP();
    const int every = std::getenv("PROBE_EVERY") ? std::atoi(std::getenv("PROBE_EVERY")) : 10;
    std::ifstream in(script); std::ostringstream t; t << in.rdbuf();
    toolkit::ReplayDocument doc; std::string error;
    ASSERT_TRUE(toolkit::CompileReplayScript(t.str(), "probe.txt", doc, error)) << error;
    ASSERT_TRUE(StartGame());
    WriteStage(1, 1, testsupport::CompileStageSource(stage));
    // Copies the compiled script into the 12 replay channels, 7200 frames each, then turns
    // playback on from frame index 0 so the stage's input comes from these channels.
    for (std::size_t c = 0; c < 12; ++c) for (std::size_t f = 0; f < 7200; ++f) ReplayData::Channels[c][f] = (int)doc.channels[c][f];
    ReplayData::Playback = 1; ReplayData::FrameIndex = 0;
    OpenStage(1, 1);
    // Opens the stage written just before as stage 1-1, and fails if it never becomes ready.
    ASSERT_TRUE(FramesUntilReady());
    int moons = 0; float lx = cPlayerObj.x, ly = cPlayerObj.y; int lastState = -1;
    for (int i = 0; i < 4000; ++i) {
        Frame();
        const cPlayer& p = cPlayerObj;
        // A step of more than 20 px across or 30 px vertically in one frame is flagged; for
        // example, x going from 100 to 125 prints JUMP.
        const bool jump = std::abs(p.x - lx) > 20 || std::abs(p.y - ly) > 30;
        // Prints when moons change, on a jump, every `every` frames, or on a state change. Since
        // lastState starts at -1, frame 0 always prints.
        if (g_StageScene.MoonsCollected != moons || jump || i % every == 0 || g_StageScene.State != lastState)
            std::printf("f%4d idx%4d st%d x%6.1f y%6.1f vx%5.2f vy%5.2f g%d moons %d/%d coins %d cam %.0f,%.0f anim %d%s\n", i, ReplayData::FrameIndex, g_StageScene.State, p.x, p.y, p.vx, p.vy, p.onGround, g_StageScene.MoonsCollected, g_StageScene.MoonCount, g_SaveData.LiveMoney, g_StageCamera.ScrollX, g_StageCamera.ScrollY, p.animationId, jump ? " JUMP" : "");
        moons = g_StageScene.MoonsCollected; lx = p.x; ly = p.y; lastState = g_StageScene.State;
        // Ends the trace at goal or miss, otherwise after 4000 frames.
        if (g_StageScene.State == StageSceneState::Goal || g_StageScene.State == StageSceneState::Miss) { std::printf("END state %d at frame %d idx %d\n", g_StageScene.State, i, ReplayData::FrameIndex); break; }
    }
}
}
