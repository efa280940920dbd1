// Fixture of the enemies' tests: the collectibles' fixture (stage scene frames with the input set
// by the test, objects made by the factory, sound players loaded so a test hears them) on the open
// test stage, with helpers that read the enemy-bullet pool and the draw queue.
#pragma once

#include "actors/BodyKit.hpp"
#include "actors/CollectibleKit.hpp"
#include "actors/CollectibleTestFixture.hpp"
#include "scenes/StageSceneRoom.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include "actors/enemies/EnemyBullet.hpp"
#include "brimel/sprite/DrawQueue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace enemytest {

class EnemyTest : public collectibletest::CollectibleTest
{
protected:
    EnemyTest() : CollectibleTest("open.stage") {}

    void SetUp() override
    {
        CollectibleTest::SetUp();
        for (const auto& b : g_CharacterManager.enemyBullets)
            b->active = 0;
    }

    static std::vector<EnemyBullet*> ActiveBullets()
    {
        std::vector<EnemyBullet*> out;
        for (const auto& b : g_CharacterManager.enemyBullets)
            if (b->active)
                out.push_back(b.get());
        return out;
    }

    // The record SpawnEnemyBullet hands out next, spawned with these values.
    static EnemyBullet& Spawn(float x, float y, int pattern, float speed, int angle, int life = 999,
                              float extraA = 0.0f, float pause = 0.0f)
    {
        CharacterManager& m = g_CharacterManager;
        m.SpawnEnemyBullet(x, y, pattern, speed, static_cast<float>(angle), extraA, 0.0f, pause, life, 1.0f, u"");
        const std::int32_t taken = (m.enemyBulletCursor + m.enemyBulletLimit - 1) % m.enemyBulletLimit;
        return *m.enemyBullets[static_cast<std::size_t>(taken)];
    }

};

} // namespace enemytest
