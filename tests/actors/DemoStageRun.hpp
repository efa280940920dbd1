// Fixture of the demo stages' end-to-end runs: the whole game on the headless backend with the
// generated data set, a demo stage entered as the stage select enters it, and its recorded input
// (the readable script kept beside the stage sources in tools/data/replays) played through the
// replay channels from the stage's first frame in play. Until the collectibles' classes exist,
// a moon piece and a swap panel that follow their rules stand in for them, so a route is played
// with the hit-stops and the swap it will meet; the game's own classes win once registered.
#pragma once

#include "support/StageSceneFixture.hpp"

#include "actors/BodyContact.hpp"
#include "actors/cBinarySlime.hpp"
#include "actors/cDecoi.hpp"
#include "actors/cPlayer.hpp"
#include "app/ReplayData.hpp"
#include "app/cSEManager.hpp"
#include "common/ReplayScript.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectFactory.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace demostage {

// ---- The recorded input --------------------------------------------------------------------
// A stage's script compiled as the generator compiles it, and its length in frames (the sum of
// its lines' frame counts).
struct Script
{
    toolkit::ReplayDocument replay;
    int frames = 0;
    std::string error;
};

inline Script ReadScript(const std::string& path)
{
    Script s;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        s.error = "cannot read " + path;
        return s;
    }
    if (!toolkit::CompileReplayScript(text.str(), path, s.replay, s.error))
        return s;
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int frames = 0;
        if (line.rfind('#', 0) != 0 && words >> frames)
            s.frames += frames;
    }
    return s;
}

// ---- Stand-ins for the collectibles until their classes land ---------------------------------
// A moon piece as the collectibles define it: taken by the heroine (or the active mirrored body
// in its normal mode) touching its box strictly while in view; a hit-stop of 5, the victory pose
// and the heroine's scale 2.
class StandInMoon : public cEnemyObjectBase
{
public:
    void Update() override
    {
        if (!BoxOverlapsView(*this) || removed)
            return;
        cPlayer* taker = nullptr;
        if (BoxOverlapsBody(*this, cPlayerObj))
            taker = &cPlayerObj;
        else if (cBinarySlimeObj.active && cBinarySlimeObj.movementMode == 0 && BoxOverlapsBody(*this, cBinarySlimeObj))
            taker = &cBinarySlimeObj;
        if (!taker)
            return;
        cSEManager::Play(18);
        removed = 1;
        ++g_StageScene.MoonsCollected;
        const std::int32_t id = taker->animationId;
        const bool same = taker->previousAnimationId == id;
        taker->previousAnimationId = id;
        if (!same)
            taker->animationFrame = 0;
        taker->animationId = (id & 1) ? 17 : 16;
        cPlayerObj.scaleX = cPlayerObj.scaleY = 2.0f;
        g_StageScene.HitStopTimer = 5;
    }
};

// The swap panel: while the decoy is out, a touch (the decoy's, else the heroine's) exchanges the
// two bodies' places; one use.
class StandInSwapPanel : public cEnemyObjectBase
{
public:
    void Update() override
    {
        cDecoi& d = cDecoiObj;
        cPlayer& h = cPlayerObj;
        if (!d.active || removed || !(BoxOverlapsBody(*this, d) || BoxOverlapsBody(*this, h)))
            return;
        const float hx = h.committedX;
        const float hy = h.committedY;
        h.SetPosition(static_cast<std::int32_t>(std::trunc(d.committedX)), static_cast<std::int32_t>(std::trunc(d.committedY)));
        d.SetPosition(static_cast<std::int32_t>(std::trunc(hx)), static_cast<std::int32_t>(std::trunc(hy)));
        removed = 1;
    }
};

inline std::unique_ptr<cEnemyObjectBase> MakeStandInMoon() { return std::make_unique<StandInMoon>(); }
inline std::unique_ptr<cEnemyObjectBase> MakeStandInSwapPanel() { return std::make_unique<StandInSwapPanel>(); }

// Whether the collectibles' own classes have landed.
inline bool CollectiblesLanded() { return DefaultObjectCreator(ObjectClass::SecretMoon) != nullptr; }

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
        if (!CollectiblesLanded()) {
            SetObjectCreator(ObjectClass::SecretMoon, &MakeStandInMoon);
            SetObjectCreator(ObjectClass::DecoiChange, &MakeStandInSwapPanel);
        }
        const Script script = ReadScript(ScriptPath(world, stage));
        EXPECT_EQ(script.error, "");
        if (!script.error.empty() || !StartGame())
            return false;
        OpenStage(world, stage);
        if (!FramesUntilReady())
            return false;
        g_StageScene.Enter();
        ReplayData::Reset();
        for (std::size_t k = 0; k < script.replay.channels.size() && k < ReplayData::Channels.size(); ++k)
            for (std::size_t f = 0; f < script.replay.channels[k].size() && f < ReplayData::Channels[k].size(); ++f)
                ReplayData::Channels[k][f] = static_cast<std::int32_t>(script.replay.channels[k][f]);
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
