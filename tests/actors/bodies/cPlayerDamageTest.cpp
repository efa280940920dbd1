// The bodies' damage and death: a hurt only in the play state, the heroine's death with its
// hit-stop, miss state and death pose, the hurt that does not kill, the camera lock with its one
// discarded random draw, the hurt ring and the hit burst with their exact random order, the
// decoy's silent vanishing, and the enemy bullets' hits (spent bullets, one bullet through two
// bodies, the parked position, the view, the hit centre, the knock-back and the last-damage text).
#include "actors/BodyTestFixture.hpp"

#include "brimel/math/Random.hpp"

#include <array>
#include <random>

namespace {

class cPlayerDamageTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("mirror.stage");
    }

    // The heroine fresh for one case, in the play state, at (x, y) with `hp` hit points.
    static cPlayer& Fresh(int x, int y, std::int32_t hp)
    {
        g_StageScene.State = StageSceneState::Play;
        g_StageScene.HitStopTimer = 0;
        cPlayer& p = cPlayerObj;
        p.Reset();
        p.hp = hp;
        Place(p, x, y);
        return p;
    }

    // One enemy bullet from the pool at (x, y).
    static EnemyBullet& Bullet(float x, float y, float hp = 1.0f, float radius = 8.0f)
    {
        g_CharacterManager.ResetEnemyBullets();
        g_CharacterManager.SpawnEnemyBullet(x, y, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, u"Turret");
        EnemyBullet* found = nullptr;
        for (const auto& b : g_CharacterManager.enemyBullets)
            if (b->active)
                found = b.get();
        EXPECT_NE(found, nullptr);
        found->hp = hp;
        found->radius = radius;
        return *found;
    }

    static const cEffect& EffectAt(std::int32_t index)
    {
        return *g_CharacterManager.effects[static_cast<std::size_t>(index)];
    }
};

TEST_F(cPlayerDamageTest, DieDoesNothingOutsidePlay)
{
    for (const std::int32_t state : {StageSceneState::Pause, StageSceneState::LookAround, StageSceneState::Rotate,
                                     StageSceneState::Miss, StageSceneState::Goal}) {
        SCOPED_TRACE(state);
        cPlayer& p = Fresh(200, 300, 1);
        g_StageScene.State = state;
        g_StageCamera.LockFrames = 0;
        const Brimel::RandomGenerator before = Brimel::GetRandomGenerator();
        const int effects = ActiveEffects();
        p.Die(1, -1);
        EXPECT_EQ(p.hp, 1);
        EXPECT_EQ(p.animationId, 0);
        EXPECT_EQ(p.movementMode, 0);
        EXPECT_EQ(g_StageScene.State, state);
        EXPECT_EQ(g_StageScene.HitStopTimer, 0);
        EXPECT_EQ(g_StageCamera.LockFrames, 0);
        EXPECT_EQ(ActiveEffects(), effects);
        EXPECT_TRUE(Brimel::GetRandomGenerator() == before);
        EXPECT_EQ(cBinarySlimeObj.active, 1);
    }
}

TEST_F(cPlayerDamageTest, HeroineDeathStartsTheMiss)
{
    cPlayer& p = Fresh(200, 300, 1);
    ASSERT_EQ(cBinarySlimeObj.active, 1);
    p.x = 210.0f; // moved this frame: the death happens where she stood
    p.vx = 2.6f;
    p.vy = -5.0f;
    p.forcedFrames = 7;
    p.gravityScale = 0.5f;
    p.SetAnimation(3);
    g_StageCamera.LockFrames = 0;
    const std::int32_t cursor = g_CharacterManager.effectCursor;
    p.Die(1, -1);
    EXPECT_EQ(g_StageScene.HitStopTimer, 30);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
    EXPECT_EQ(p.animationId, 18);
    EXPECT_EQ(p.animationFrame, 0);
    EXPECT_EQ(p.hp, 0);
    EXPECT_EQ(p.movementMode, 3);
    EXPECT_EQ(p.x, 200.0f);
    EXPECT_EQ(p.y, 300.0f);
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.forcedFrames, 0);
    EXPECT_EQ(p.gravityScale, 1.0f);
    EXPECT_EQ(cBinarySlimeObj.active, 0);
    EXPECT_EQ(g_StageCamera.LockFrames, 18);
    // The hurt ring: twelve pairs around her, a slow and a fast spark each.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const cEffect& slow = EffectAt(cursor + 2 * k);
        const cEffect& fast = EffectAt(cursor + 2 * k + 1);
        EXPECT_EQ(slow.x, 200.0f);
        EXPECT_EQ(slow.y, 300.0f);
        EXPECT_EQ(slow.type, 1);
        EXPECT_EQ(slow.speed, 11.0f);
        EXPECT_EQ(slow.moveAngle, static_cast<float>(k * 5461));
        EXPECT_EQ(fast.speed, 18.0f);
        EXPECT_EQ(fast.moveAngle, static_cast<float>(k * 5461 + 2154));
        EXPECT_EQ(fast.cell, 6);
        EXPECT_EQ(fast.life, 60);
        EXPECT_FLOAT_EQ(fast.scale, 0.8f);
    }
    // Once in the miss, nothing hurts her again.
    p.Die(1, -1);
    EXPECT_EQ(g_StageScene.HitStopTimer, 30);
}

TEST_F(cPlayerDamageTest, HurtThatDoesNotKill)
{
    struct Row
    {
        std::int32_t animation, contactDamage;
        std::int32_t expectedAnimation, expectedLock;
    };
    for (const Row& r : {Row {0, 0, 10, 18}, Row {3, 10, 11, 20}, Row {9, 4, 11, 18}}) {
        SCOPED_TRACE(r.animation);
        cBinarySlimeObj.active = 1;
        cPlayer& p = Fresh(200, 300, 3);
        p.SetAnimation(r.animation);
        p.contactDamage = r.contactDamage;
        g_StageCamera.LockFrames = 0;
        p.Die(1, -1);
        EXPECT_EQ(p.hp, 2);
        EXPECT_EQ(p.animationId, r.expectedAnimation);
        EXPECT_EQ(p.movementMode, 3);
        EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
        EXPECT_EQ(g_StageScene.HitStopTimer, 0);
        EXPECT_EQ(g_StageCamera.LockFrames, r.expectedLock);
        EXPECT_EQ(cBinarySlimeObj.active, 0); // any hurt takes the mirrored body away
    }
    // Hurt stays until a reset: no input moves her.
    cPlayer& p = cPlayerObj;
    const float x = p.x;
    Frame({.right = 1});
    Frame({.right = 2});
    EXPECT_EQ(p.x, x);
    // A hurt larger than the hit points leaves 0, not less.
    p.Die(5, -1);
    EXPECT_EQ(p.hp, 0);
}

// The camera lock is set only when unlocked, and then one random number is drawn and thrown
// away: replays depend on that draw.
TEST_F(cPlayerDamageTest, DieDrawsOneDiscardedRandomNumberWhenTheCameraIsUnlocked)
{
    cPlayer& p = Fresh(200, 300, 5);
    g_StageCamera.LockFrames = 0;
    Brimel::RandomGenerator expected = Brimel::GetRandomGenerator();
    p.Die(1, -1);
    expected.discard(1);
    EXPECT_TRUE(Brimel::GetRandomGenerator() == expected);
    EXPECT_EQ(g_StageCamera.LockFrames, 18);

    g_StageCamera.LockFrames = 3;
    p.Die(1, -1);
    EXPECT_TRUE(Brimel::GetRandomGenerator() == expected);
    EXPECT_EQ(g_StageCamera.LockFrames, 3);
}

// A flash, then twelve and twenty-four sparks, each drawing its angle and then its speed.
TEST_F(cPlayerDamageTest, BurstDrawsAngleThenSpeedForEverySpark)
{
    Brimel::RandomGenerator mirror = Brimel::GetRandomGenerator();
    const std::int32_t cursor = g_CharacterManager.effectCursor;
    SpawnBurstParticles(150.0f, 250.0f);
    const cEffect& flash = EffectAt(cursor);
    EXPECT_EQ(flash.type, 70);
    EXPECT_EQ(flash.x, 150.0f);
    EXPECT_EQ(flash.y, 250.0f);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t angleDraw = mirror();
        const std::uint32_t speedDraw = mirror();
        const double u = static_cast<double>(speedDraw % 100000001u) / 1e8;
        const bool first = i < 12;
        const cEffect& e = EffectAt(cursor + 1 + i);
        EXPECT_EQ(e.type, first ? 1 : 4);
        EXPECT_EQ(e.moveAngle, static_cast<float>((angleDraw >> 1) % 65537u));
        EXPECT_EQ(e.speed, static_cast<float>(9.0 + (first ? 8.0 : 10.0) * u));
        EXPECT_EQ(e.alpha, 244);
        EXPECT_FLOAT_EQ(e.scaleStep, -0.015f);
    }
    EXPECT_TRUE(Brimel::GetRandomGenerator() == mirror);
}

TEST_F(cPlayerDamageTest, DecoyVanishesWithoutHitPointsOrHitStop)
{
    cDecoi& d = cDecoiObj;
    d.Reset();
    d.active = 1;
    d.hp = 1;
    Place(d, 120, 200);
    d.x = 130.0f;
    const std::int32_t cursor = g_CharacterManager.effectCursor;
    const Brimel::RandomGenerator before = Brimel::GetRandomGenerator();
    d.Die(1, -1);
    EXPECT_EQ(d.active, 0);
    EXPECT_EQ(d.hp, 1);
    EXPECT_EQ(d.movementMode, 0);
    EXPECT_EQ(g_StageScene.HitStopTimer, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_TRUE(Brimel::GetRandomGenerator() == before);
    EXPECT_EQ(EffectAt(cursor).x, 120.0f); // at the committed position
    EXPECT_EQ(EffectAt(cursor + 23).moveAngle, static_cast<float>(11 * 5461 + 2154));
    EXPECT_EQ(cBinarySlimeObj.active, 1);
}

TEST_F(cPlayerDamageTest, BulletHits)
{
    struct Row
    {
        const char* what;
        float scrollX, scrollY;
        int bodyX, bodyY, hitCentreOffset;
        float bulletX, bulletY, bulletHp;
        bool hits;
    };
    const std::array<Row, 11> rows {{
        {"at the sum of the radii", 0.0f, 0.0f, 240, 200, 0, 258.0f, 200.0f, 1.0f, true},
        {"just beyond", 0.0f, 0.0f, 240, 200, 0, 258.5f, 200.0f, 1.0f, false},
        {"a spent bullet passes", 0.0f, 0.0f, 240, 200, 0, 240.0f, 200.0f, 0.0f, false},
        {"a body parked at x -100", -240.0f, 0.0f, -100, 200, 0, -100.0f, 200.0f, 1.0f, false},
        {"a body at x -99", -240.0f, 0.0f, -99, 200, 0, -99.0f, 200.0f, 1.0f, true},
        {"a body parked at y -100", 0.0f, -240.0f, 240, -100, 0, 240.0f, -100.0f, 1.0f, false},
        {"a bullet off the view", 249.0f, 0.0f, 240, 200, 0, 240.0f, 200.0f, 1.0f, false},
        {"a bullet with its edge in view", 247.0f, 0.0f, 240, 200, 0, 240.0f, 200.0f, 1.0f, true},
        {"measured at the hit centre", 0.0f, 0.0f, 240, 200, 15, 240.0f, 233.0f, 1.0f, true},
        {"the centre itself is not the test point", 0.0f, 0.0f, 240, 200, 15, 240.0f, 182.0f, 1.0f, false},
        {"a bullet of 3 hit points", 0.0f, 0.0f, 240, 200, 0, 240.0f, 200.0f, 3.0f, true},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetView(r.scrollX, r.scrollY);
        g_SaveData.LastDamageText.clear();
        cPlayer& p = Fresh(r.bodyX, r.bodyY, 10);
        p.hitCentreOffsetY = r.hitCentreOffset;
        EnemyBullet& b = Bullet(r.bulletX, r.bulletY, r.bulletHp);
        const int effects = ActiveEffects();
        p.CheckDamageSources();
        EXPECT_EQ(p.hp, r.hits ? 9 : 10);
        EXPECT_EQ(b.hp, r.hits ? r.bulletHp - 1.0f : r.bulletHp);
        // A hit that does not kill: the short hit-stop, the burst and the hurt ring.
        EXPECT_EQ(g_StageScene.HitStopTimer, r.hits ? 6 : 0);
        EXPECT_EQ(ActiveEffects() - effects, r.hits ? 37 + 24 : 0);
        EXPECT_EQ(g_SaveData.LastDamageText, r.hits ? u"Turret" : u"");
    }
}

TEST_F(cPlayerDamageTest, BulletKnockBack)
{
    struct Row
    {
        std::int32_t lastAngle, expectedAngle;
    };
    // Without an angle of its own the knock-back points from the bullet to the body.
    for (const Row& r : {Row {-1, 0x4000}, Row {0x8000, 0x8000}}) {
        cPlayer& p = Fresh(240, 200, 10);
        EnemyBullet& b = Bullet(240.0f, 190.0f);
        b.knockback.lastAngle = r.lastAngle;
        b.knockback.base = 3.5f;
        b.knockback.length = 6;
        p.CheckDamageSources();
        EXPECT_EQ(p.knockback.angle, r.expectedAngle);
        EXPECT_EQ(p.knockback.speed, 3.5f);
        EXPECT_EQ(p.knockback.frames, 6);
    }
}

// In the scene's order (heroine, decoy, mirrored body) one bullet of 2 hit points takes the
// heroine and the decoy; a spent one flies on.
TEST_F(cPlayerDamageTest, OneBulletThroughTwoBodies)
{
    cPlayer& h = Fresh(240, 200, 1);
    cDecoi& d = cDecoiObj;
    d.Reset();
    d.active = 1;
    Place(d, 244, 200);
    EnemyBullet& b = Bullet(250.0f, 200.0f, 2.0f);
    h.CheckDamageSources();
    d.CheckDamageSources();
    cBinarySlimeObj.CheckDamageSources();
    EXPECT_EQ(b.hp, 0.0f);
    EXPECT_EQ(h.hp, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
    EXPECT_EQ(d.active, 0);
    EXPECT_EQ(cBinarySlimeObj.active, 0); // gone with the heroine's death, so not tested
    EXPECT_EQ(b.active, 1);               // a spent bullet is not ended here

    // An inactive body is not tested at all.
    b.hp = 5.0f;
    d.CheckDamageSources();
    EXPECT_EQ(b.hp, 5.0f);
}

TEST_F(cPlayerDamageTest, MirroredBodyVanishesOnABullet)
{
    cBinarySlime& m = cBinarySlimeObj;
    ASSERT_EQ(m.active, 1);
    Fresh(100, 300, 1);
    Place(m, 300, 300);
    EnemyBullet& b = Bullet(300.0f, 300.0f);
    m.CheckDamageSources();
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(b.hp, 0.0f);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(cPlayerObj.hp, 1);
}

} // namespace
