// What the bodies' tests do in a stage scene room: their own test stages from tests/actors/stages
// entered and run past the input lock, scene frames with the input channels of a frame, bodies
// placed at whole pixels, the view set, and test objects with a box of their own (a solid,
// slippery or harmful rectangle) that stay where they are put.
#pragma once

#include "Keys.hpp"
#include "TestObject.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "app/cInputFunc.hpp"
#include "scenes/StageSceneRoom.hpp"
#include "scenes/cStageScene.hpp"
#include "support/GameSession.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <memory>
#include <string>

namespace bodytest {

inline toolkit::StageDocument BodyStage(const std::string& name)
{
    return testsupport::CompileStageSource(std::string(ACTOR_TEST_STAGES) + "/" + name);
}

class BodyKit
{
public:
    explicit BodyKit(scenetest::StageSceneRoom& room) : m_Room(room) {}

    // Enters the bodies' stage and runs the frames of the input lock, after which the heroine
    // stands on the floor and takes input.
    void OpenBodyStage(const std::string& name, int world = 7, int stage = 1)
    {
        m_Room.OpenStage(world, stage, BodyStage(name));
        for (int i = 0; i < 16; ++i)
            Frame();
    }

    // One scene frame with these channels; every other counter at 0.
    static void Frame(const Keys& k = {})
    {
        scenetest::StageSceneRoom::ReleaseAll();
        cInputFunc& in = g_InputFunc;
        in.HoldRight = k.right;
        in.HoldLeft = k.left;
        in.HoldUp = k.up;
        in.HoldDown = k.down;
        in.HoldJump = k.jump;
        in.HoldDecoy = k.decoy;
        in.StickAngle = k.stickAngle;
        g_StageScene.Update();
    }

    // Places a body at whole pixels (position, committed position, return point, trail, box).
    static void Place(cPlayer& body, int x, int y)
    {
        body.SetPosition(x, y);
        body.UpdateHitBox();
    }

    // The camera scroll and the scene's view fields, as the start of a frame would set them.
    static void SetView(float scrollX, float scrollY)
    {
        g_StageCamera.ScrollX = scrollX;
        g_StageCamera.ScrollY = scrollY;
        cStageScene& s = g_StageScene;
        s.ViewLeft = scrollX;
        s.ViewRight = scrollX + 480.0f;
        s.ViewTop = scrollY;
        s.ViewBottom = scrollY + 480.0f;
        s.ViewCenterX = scrollX + 240.0f;
    }

    // A test object centred at (x, y) with the given half size, active and with 1 hit point.
    static TestObject& AddObject(float x, float y, float halfX, float halfY)
    {
        auto o = std::make_unique<TestObject>();
        o->halfSizeX = halfX;
        o->halfSizeY = halfY;
        o->SetPosition(x, y);
        o->active = 1;
        TestObject& ref = *o;
        g_CharacterManager.objects.push_back(std::move(o));
        return ref;
    }

    // A harmful test object (round unless the test gives it a shape).
    static TestObject& AddHarm(float x, float y, float radius, float damage = 4.0f)
    {
        TestObject& o = AddObject(x, y, 16.0f, 16.0f);
        o.charging = 1;
        o.radius = radius;
        o.damage = damage;
        o.name = u"Test Harm";
        return o;
    }

    // Active effects of the first pool.
    static int ActiveEffects()
    {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += e->active ? 1 : 0;
        return n;
    }

private:
    scenetest::StageSceneRoom& m_Room;
};

} // namespace bodytest
