// A demo stage played by its recorded route in a test's game: the stage entered from the
// generated data as the stage select enters it, its recorded input (the readable script kept
// beside the stage sources in tools/data/replays) armed in the replay channels from the stage's
// first frame in play, frames run until a condition holds, and the stage's objects by kind.
#pragma once

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/ReplayData.hpp"
#include "gamerun/RouteScript.hpp"
#include "scenes/cStageScene.hpp"
#include "support/GameSession.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace demostage {

class DemoStagePlay
{
public:
    explicit DemoStagePlay(testsupport::GameSession& game) : m_Game(game) {}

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
        if (!script.error.empty() || !m_Game.StartGame())
            return false;
        m_Game.OpenStage(world, stage);
        if (!m_Game.FramesUntilReady())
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
            m_Game.Frame();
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
    testsupport::GameSession& m_Game;
    int m_ScriptFrames = 0;
};

} // namespace demostage
