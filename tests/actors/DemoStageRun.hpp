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
// A script's lines: "<frames> <buttons...>" or "<frames> -"; '#' starts a comment. A line holds
// the buttons it names for its frames and lets the others go. Each frame's channel holds the
// hold counter the input channels would: 0 on the frame a button goes down, then 1, 2, ...;
// directions and jump drop to 0 when let go, decide, cancel and decoy one frame later.
struct Script
{
    std::array<std::vector<std::int32_t>, ReplayData::kPlayedChannelCount> channels;
    int frames = 0;
    std::string error;
};

inline Script ReadScript(const std::string& path)
{
    static const std::array<const char*, 8> kNames {"up", "down", "left", "right", "decide", "cancel", "decoy", "jump"};
    Script s;
    std::ifstream in(path);
    if (!in) {
        s.error = "cannot read " + path;
        return s;
    }
    std::array<std::int32_t, 8> counter {};
    std::array<bool, 8> down {};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        int frames = 0;
        if (!(words >> frames))
            continue;
        std::array<bool, 8> held {};
        std::string word;
        while (words >> word) {
            if (word == "-")
                continue;
            bool known = false;
            for (std::size_t k = 0; k < kNames.size(); ++k)
                if (word == kNames[k]) {
                    held[k] = true;
                    known = true;
                }
            if (!known) {
                s.error = path + ":" + std::to_string(lineNumber) + ": unknown button " + word;
                return s;
            }
        }
        for (int f = 0; f < frames; ++f) {
            for (std::size_t k = 0; k < 8; ++k) {
                const bool latching = k == 4 || k == 5 || k == 6; // decide, cancel, decoy
                std::int32_t value = 0;
                if (held[k]) {
                    value = down[k] ? counter[k] + 1 : 0;
                    counter[k] = value;
                } else if (down[k] && latching) {
                    value = counter[k] + 1; // still counted on the frame it is let go
                    counter[k] = 0;
                } else {
                    counter[k] = 0;
                }
                down[k] = held[k];
                s.channels[k].push_back(value);
            }
            ++s.frames;
        }
    }
    if (s.frames > ReplayData::kFrameCount)
        s.error = path + ": longer than the replay";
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
        for (std::size_t k = 0; k < script.channels.size(); ++k)
            for (std::size_t f = 0; f < script.channels[k].size(); ++f)
                ReplayData::Channels[k][f] = script.channels[k][f];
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
