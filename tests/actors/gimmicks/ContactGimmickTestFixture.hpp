// Fixture of the contact gimmicks' tests: the collectibles' fixture (bodies placed at will, scene
// frames, objects made by the factory, sound players that a test hears) on the contact gimmicks'
// test stage, with a helper that readies a body for a contact test without running a frame.
#pragma once

#include "actors/BodyKit.hpp"
#include "actors/CollectibleKit.hpp"
#include "actors/CollectibleTestFixture.hpp"
#include "scenes/StageSceneRoom.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace contacttest {

class ContactGimmickTest : public collectibletest::CollectibleTest
{
protected:
    ContactGimmickTest() : CollectibleTest("collectibles.stage") {}

    void SetUp() override
    {
        CollectibleTest::SetUp();
        OpenBodyStage("contact.stage");
        SetView(0.0f, 0.0f);
    }

    // A body active at (x, y) with its hit box placed there (20 x 24 for every body), at rest,
    // on the ground, and in its normal mode.
    static cPlayer& Ready(cPlayer& body, float x, float y)
    {
        body.active = 1;
        body.x = body.committedX = x;
        body.y = body.committedY = y;
        body.HitBox = {y - 12.0f, x - 10.0f, x + 10.0f, y + 12.0f};
        body.vx = body.vy = 0.0f;
        body.onGround = 1;
        body.movementMode = 0;
        body.facingLock = 0;
        body.homing = 0;
        return body;
    }

    // The heroine, the decoy and the mirrored body by index (0, 1, 2).
    static cPlayer& Body(int which)
    {
        if (which == 1)
            return cDecoiObj;
        if (which == 2)
            return cBinarySlimeObj;
        return cPlayerObj;
    }

    // Every body parked far from the room's middle, the decoy and the mirrored body inactive.
    static void ParkBodies()
    {
        Ready(cPlayerObj, 48.0f, 436.0f);
        cDecoiObj.active = 0;
        cDecoiObj.decoyMode = 0;
        cBinarySlimeObj.active = 0;
    }

};

} // namespace contacttest
