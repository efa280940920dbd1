// Fixture of the demo stages' end-to-end runs: the whole game on the headless backend with the
// generated data set, a demo stage entered as the stage select enters it, and its recorded input
// (the readable script kept beside the stage sources in tools/data/replays) played through the
// replay channels from the stage's first frame in play.
#pragma once

#include "support/StageSceneFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/ReplayData.hpp"
#include "gamerun/RouteScript.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/CharacterManager.hpp"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace demostage {

// ---- The run -----------------------------------------------------------------------------------
class DemoStageRun : public testsupport::StageSceneFixture
{
protected:
    static std::string ScriptPath(int world, int stage)
    {
        return std::string(DEMO_REPLAYS) + "/" + std::to_string(world) + "_" + std::to_string(stage) + ".txt";
    }

    // Starts the game, enters stage (world, stage) from the generated data once its pictures are
    // in, and arms its script so that the next frame is the first in play and reads frame 0.
    bool Begin(int world, int stage)
    {
        const gamerun::RouteScript script = gamerun::ReadRouteScript(ScriptPath(world, stage));
        EXPECT_EQ(script.error, "");
        if (!script.error.empty() || !StartGame())
            return false;
        OpenStage(world, stage);
        if (!FramesUntilReady())
            return false;
        g_StageScene.Enter();
        ReplayData::Reset();
        gamerun::LoadRouteChannels(script.replay);
        ReplayData::Playback = 1;
        m_ScriptFrames = script.frames;
        return true;
    }

    // Frames until `done` holds after one (true), or `limit` frames ran (false).
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    static cEnemyObjectBase* FirstOfKind(int kind)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind)
                return o.get();
        return nullptr;
    }

    static int CountOfKind(int kind)
    {
        int n = 0;
        for (const auto& o : g_CharacterManager.objects)
            n += o->kind == kind ? 1 : 0;
        return n;
    }

    int ScriptFrames() const { return m_ScriptFrames; }

private:
    int m_ScriptFrames = 0;
};

} // namespace demostage
