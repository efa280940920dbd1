// Map objects that write what each pass of a scene frame gave them to a log: a plain object
// (whose `onUpdate` lets a test act inside the frame), a pool coin and a pool enemy bullet.
#pragma once

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "world/cEnemyObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

using PassLog = std::vector<std::string>;

// A map object that logs each pass it is given; `onUpdate` lets a test act inside the frame.
class LoggingObject : public cEnemyObjectBase
{
public:
    LoggingObject(PassLog& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    void Action() override { m_Log.push_back(m_Name + ".Action" + BodyMark()); }
    void ResetContactFlags() override { m_Log.push_back(m_Name + ".ResetContactFlags"); }
    void Update() override
    {
        m_Log.push_back(m_Name + ".Update" + BodyMark());
        if (onUpdate)
            onUpdate();
    }
    void PostUpdate() override
    {
        std::string marks;
        if (g_StageCamera.ScrollX == 32.0f)
            marks += " scrolled";
        if (cPlayerObj.committedX == cPlayerObj.x)
            marks += " trailed";
        m_Log.push_back(m_Name + ".PostUpdate" + marks);
    }
    void Draw() override { m_Log.push_back(m_Name + ".Draw"); }

    std::function<void()> onUpdate;

private:
    // Whether the bodies' start-of-frame step has run yet this frame.
    static std::string BodyMark() { return cPlayerObj.measuredDistance == 9999.0f ? " begun" : ""; }

    PassLog& m_Log;
    std::string m_Name;
};

class LoggingCoin : public Coin
{
public:
    explicit LoggingCoin(PassLog& log) : m_Log(log) {}
    void Action() override { m_Log.push_back("coin.Action"); }
    void ResetContactFlags() override { m_Log.push_back("coin.ResetContactFlags"); }
    void Update() override { m_Log.push_back("coin.Update"); }
    void PostUpdate() override { m_Log.push_back("coin.PostUpdate"); }
    void Draw() override { m_Log.push_back("coin.Draw"); }

private:
    PassLog& m_Log;
};

class LoggingBullet : public EnemyBullet
{
public:
    explicit LoggingBullet(PassLog& log) : m_Log(log) {}
    void Action() override { m_Log.push_back("bullet.Action"); }
    void Update() override { m_Log.push_back("bullet.Update"); }
    void PostUpdate() override { m_Log.push_back("bullet.PostUpdate"); }
    void Draw() override { m_Log.push_back("bullet.Draw"); }

private:
    PassLog& m_Log;
};

} // namespace scenetest
