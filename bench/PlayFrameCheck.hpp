// Whether the timed stage frames were the frames a benchmark means to time: play frames (not the
// miss, a pause or a stage entry) with the heroine alive and inside the view, in each of which at
// least a few map objects moved, and in which a larger share of them moved on average. A crowd
// benchmark checks every timed frame with it and fails when one was not such a frame, or when the
// timing as a whole moved too few, rather than report the cost of frames in which nothing moves.
// Each frame asks only for a few: walkers pause together every so often, and a small crowd, which
// has room to walk, then stands but for the few being pushed.
#pragma once

#include "actors/bodies/cPlayer.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/cEnemyObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

class PlayFrameCheck
{
public:
    // At least `minMoving` objects must move in every frame, and `minMeanMoving` on average.
    PlayFrameCheck(int minMoving, double minMeanMoving)
        : m_MinMoving(minMoving)
        , m_MinMeanMoving(minMeanMoving)
    {
        Note();
    }

    // After each timed frame; false, with the reason in Failure(), when it was not such a frame.
    // Cheap beside a frame of a crowd: one pass over the object list.
    bool Frame()
    {
        ++m_Frames;
        const int moving = Note();
        m_Moving += moving;
        m_LeastMoving = m_Frames == 1 ? moving : std::min(m_LeastMoving, moving);
        const cPlayer& heroine = cPlayerObj;
        const cStageCamera& camera = g_StageCamera;
        if (g_StageScene.State != StageSceneState::Play)
            return Fail("the stage left play (state " + std::to_string(g_StageScene.State) + ")");
        if (heroine.hp <= 0)
            return Fail("the heroine died");
        if (!(heroine.x >= camera.ScrollX && heroine.x < camera.ScrollX + 480.0f && heroine.y >= camera.ScrollY
              && heroine.y < camera.ScrollY + 480.0f))
            return Fail("the heroine left the view");
        if (moving < m_MinMoving)
            return Fail(std::to_string(moving) + " objects moved, fewer than " + std::to_string(m_MinMoving));
        return true;
    }

    // After the last timed frame; false, with the reason in Failure(), when too few objects moved
    // on average.
    bool Finish()
    {
        if (MeanMoving() >= m_MinMeanMoving)
            return true;
        m_Failure = "the timing's " + std::to_string(m_Frames) + " frames: " + std::to_string(MeanMoving())
            + " objects moved on average, fewer than " + std::to_string(m_MinMeanMoving);
        return false;
    }

    const std::string& Failure() const { return m_Failure; }
    int Frames() const { return m_Frames; }
    // Objects that moved, on average over the frames checked.
    double MeanMoving() const { return m_Frames == 0 ? 0.0 : static_cast<double>(m_Moving) / m_Frames; }
    int LeastMoving() const { return m_LeastMoving; }

private:
    // Records every object's place; returns how many active objects stand elsewhere than at the
    // last call.
    int Note()
    {
        const auto& objects = g_CharacterManager.objects;
        int moving = 0;
        m_Places.resize(objects.size() * 2, 0.0f);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const cEnemyObjectBase& o = *objects[i];
            float& x = m_Places[i * 2];
            float& y = m_Places[i * 2 + 1];
            if (o.active && !o.removed && (o.x != x || o.y != y))
                ++moving;
            x = o.x;
            y = o.y;
        }
        return moving;
    }

    bool Fail(std::string reason)
    {
        m_Failure = "frame " + std::to_string(m_Frames) + " of the timing: " + reason;
        return false;
    }

    int m_MinMoving;
    double m_MinMeanMoving;
    std::vector<float> m_Places;
    int m_Frames = 0;
    long long m_Moving = 0;
    int m_LeastMoving = 0;
    std::string m_Failure;
};
