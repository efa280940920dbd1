// Fixture of the shots', blocks' and scenery's tests: the collectibles' fixture (factory-made
// objects, effect and sound checks) on a plain room whose only chips are the floor, so a test
// sees just the gimmicks it makes.
#pragma once

#include "BodyKit.hpp"
#include "CollectibleKit.hpp"
#include "CollectibleTestFixture.hpp"
#include "PlayerShotHelpers.hpp"

#include "brimel/sprite/DrawQueue.hpp"
#include "scenes/StageSceneRoom.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace gimmicktest {

class GimmickTest : public collectibletest::CollectibleTest
{
protected:
    GimmickTest() : CollectibleTest("blocks.stage") {}

    static void Frames(int count, const bodytest::Keys& k = {})
    {
        for (int i = 0; i < count; ++i)
            Frame(k);
    }

    // The floor's top (its chips fill the bottom row).
    static constexpr float kFloorTop = 448.0f;

};

} // namespace gimmicktest
