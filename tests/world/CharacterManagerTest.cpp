// The world object manager: pool sizes and ring cursors (skips, overwrites, the unused last
// record), the records each spawn fills, every activation and culling threshold in one table,
// the loop wrap, the gates of the pre-move and update passes, removal, and the geometry helpers.
#include "WorldFixture.hpp"

#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "world/ObjectFactory.hpp"
#include "world/cStageCamera.hpp"

#include <functional>

namespace {

class CharacterManagerTest : public worldtest::WorldFixture
{
protected:
    // Every test works on the one global manager g_CharacterManager through this accessor.
    CharacterManager& M() { return g_CharacterManager; }

    // A world without chips, so the loop bounds are set (40 x 30 cells: 1280 x 960 px).
    void EmptyWorld(int columns = 40, int rows = 30)
    {
        WriteStage(1, 1, worldtest::OneMap(columns, rows));
        // A fatal failure here returns only from this helper, so the calling test goes on in a
        // world that was not entered.
        ASSERT_TRUE(EnterStage(1, 1));
    }

    // The object lives on the heap through its unique_ptr, so the returned reference survives a
    // reallocation of the list, though not objects.clear().
    cEnemyObjectBase& AddObject(float x, float y)
    {
        auto o = std::make_unique<cEnemyObjectBase>();
        o->SetPosition(x, y);
        M().objects.push_back(std::move(o));
        return *M().objects.back();
    }
};

TEST_F(CharacterManagerTest, PoolsHoldOneRecordMoreThanTheirRing)
{
    // Each pool is one record longer than its ring: 2400, 500, 600, 200 and 500 records are handed
    // out, plus one more that the rings below never reach.
    EXPECT_EQ(M().effects.size(), 2401u);
    EXPECT_EQ(M().effectsB.size(), 501u);
    EXPECT_EQ(M().enemyBullets.size(), 601u);
    EXPECT_EQ(M().playerShots.size(), 201u);
    EXPECT_EQ(M().coins.size(), 501u);
    EXPECT_EQ(M().enemyBullets[600]->kind, 400);
    EXPECT_EQ(M().enemyBullets[0]->halfSizeX, 32.0f);
    EXPECT_EQ(M().enemyBullets[0]->radius, 10.0f);
    EXPECT_EQ(M().enemyBullets[0]->lifetime, 1200);
    EXPECT_EQ(M().enemyBullets[0]->waveHeight, 60);
    EXPECT_EQ(M().enemyBullets[0]->EnemyBullet::alpha, 255);
    EXPECT_EQ(M().coins[500]->kind, 17);
    EXPECT_EQ(M().effects[0]->scale, 1.0f);
    EXPECT_EQ(M().effects[0]->active, 0);

    // Deleting the effect pool empties only the first effect pool; the second keeps its 501
    // records.
    M().DeleteEffectPool();
    EXPECT_TRUE(M().effects.empty());
    EXPECT_EQ(M().effectsB.size(), 501u);
    M().CreateEffect({.kind = EffectKind::kParticle}); // no pool: nothing, and no fault
    M().UpdateAndDrawEffects();
}

TEST_F(CharacterManagerTest, EffectRingSkipsActiveAndKeptRecordsThenOverwrites)
{
    struct Case
    {
        const char* name;
        int cursor;
        std::vector<int> active; // indices made active first
        std::vector<int> kept;
        int taken;
        int cursorAfter;
    };
    // The cursor takes its own record if free, else skips up to four active ones and takes the
    // fifth even if active; a kept record costs one more skip beyond that limit. Example: cursor 0
    // with 0 to 3 active and 4 kept takes 5 and leaves the cursor at 6.
    const Case cases[] = {
        {"free record", 0, {}, {}, 0, 1},
        {"three active are skipped", 0, {0, 1, 2}, {}, 3, 4},
        {"at most four are skipped", 0, {0, 1, 2, 3, 4, 5}, {}, 4, 5},
        {"a kept record is skipped once more", 0, {}, {0}, 1, 2},
        {"a kept record after four active", 0, {0, 1, 2, 3}, {4}, 5, 6},
        {"the skip wraps at the limit", 2398, {2398, 2399}, {}, 0, 1},
        {"the last ring record, then back to 0", 2399, {}, {}, 2399, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M().ClearEffects();
        // keep is reset by hand so a kept mark from the previous case cannot change this one.
        for (const auto& e : M().effects)
            e->keep = 0;
        for (const int i : c.active)
            M().effects[static_cast<std::size_t>(i)]->active = 1;
        for (const int i : c.kept)
            M().effects[static_cast<std::size_t>(i)]->keep = 1;
        M().effectCursor = c.cursor;
        // The request's kind gives type 77, which marks the record that was taken.
        M().CreateEffect({.x = 1, .y = 2, .kind = EffectKind::kInert77});
        EXPECT_EQ(M().effects[static_cast<std::size_t>(c.taken)]->type, 77);
        EXPECT_EQ(M().effectCursor, c.cursorAfter);
    }

    // With every record active a request still succeeds, and the record at the limit is never
    // handed out however long the ring runs.
    for (const auto& e : M().effects) {
        e->active = 1;
        e->keep = 0;
        e->type = 5;
    }
    M().effectCursor = 0;
    // Three full laps plus seven requests: every ring record ends with the type 9 that kFlameJet
    // gives, while record 2400 keeps the 5 set above.
    for (int i = 0; i < 3 * 2400 + 7; ++i)
        M().CreateEffect({.kind = EffectKind::kFlameJet});
    EXPECT_EQ(M().effects[2400]->type, 5);
    EXPECT_EQ(M().effects[2399]->type, 9);
}

TEST_F(CharacterManagerTest, CreateEffectStartsTheRecordFromItsArguments)
{
    cEffect& e = *M().effects[0];
    e.life = 77; // a recycled record's lifetime must not survive
    e.age = 9;
    e.tick = 4;
    e.drawAngle = 100;
    e.aux = 3;
    e.red = 200;
    e.width = 1;
    e.keep = 1;
    M().effectCursor = 0;
    // keep must be 0 here, or the ring would skip record 0 and e would not be the record filled.
    M().effects[0]->keep = 0;
    M().CreateEffect({.x = 10.5f, .y = -3, .kind = EffectKind::kStreak, .speed = 2.5f, .angle = 0x4000, .cell = 7,
                      .alpha = 200, .alphaStep = -2.7f, .scale = 0.5f, .scaleStep = 0.1f, .subtype = 12});
    EXPECT_EQ(e.x, 10.5f);
    EXPECT_EQ(e.y, -3.0f);
    // kStreak gives type 35.
    EXPECT_EQ(e.type, 35);
    EXPECT_EQ(e.speed, 2.5f);
    EXPECT_EQ(e.moveAngle, 16384.0f);
    EXPECT_EQ(e.cell, 7);
    // param mirrors cell, as a float.
    EXPECT_EQ(e.param, 7.0f);
    EXPECT_EQ(e.alpha, 200);
    // -2.7 is stored as -2: the step is an integer, truncated toward zero.
    EXPECT_EQ(e.alphaStep, -2);
    EXPECT_EQ(e.scale, 0.5f);
    EXPECT_EQ(e.scaleStep, 0.1f);
    EXPECT_EQ(e.life, 0);
    EXPECT_EQ(e.subtype, 12);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.tick, 0);
    EXPECT_EQ(e.drawAngle, 0);
    EXPECT_EQ(e.aux, 0.0f);
    // red and blue restart at 64 and width and height at 40, whatever the recycled record held
    // (200 and 1 above).
    EXPECT_EQ(e.red, 64);
    EXPECT_EQ(e.blue, 64);
    EXPECT_EQ(e.width, 40);
    EXPECT_EQ(e.height, 40);
    EXPECT_EQ(e.keep, 0);
    EXPECT_EQ(e.active, 1);
}

TEST_F(CharacterManagerTest, EnemyBulletRingSkipsThreeAndFillsTheBullet)
{
    for (const int i : {0, 1, 2, 3})
        M().enemyBullets[static_cast<std::size_t>(i)]->active = 1;
    // The cursor is at 0 with records 0 to 3 active; the fractional angle, pause and power show
    // how the integer fields are filled.
    M().SpawnEnemyBullet(5, 6, 41, 3.5f, -100.9f, 0.25f, 40, 12.8f, 999, 2.9f, u"turret");
    // Three skips at most: the active record 3 is overwritten.
    EXPECT_EQ(M().enemyBulletCursor, 4);
    const EnemyBullet& b = *M().enemyBullets[3];
    // id is the record's index in the pool.
    EXPECT_EQ(b.id, 3);
    EXPECT_EQ(b.phase, 1);
    EXPECT_EQ(b.variant, 41);
    EXPECT_EQ(b.lifetime, 999);
    EXPECT_EQ(b.name, u"turret");
    EXPECT_EQ(b.cullOffscreen, 1);
    EXPECT_EQ(b.charging, 1);
    EXPECT_EQ(b.hp, 1.0f);
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.x, 5.0f);
    EXPECT_EQ(b.nextY, 6.0f);
    EXPECT_EQ(b.speed, 3.5f);
    // -100.9 becomes -100 and, below, 12.8 becomes 12 and 2.9 becomes 2: integer fields truncate
    // toward zero.
    EXPECT_EQ(b.angle, -100);
    EXPECT_EQ(b.extra0, 0.25f);
    EXPECT_EQ(b.extra1, 40.0f);
    EXPECT_EQ(b.pauseFrames, 12);
    EXPECT_EQ(b.power, 2);
    // A spawned bullet starts at alpha 250, not the 255 the pool record was made with.
    EXPECT_EQ(b.EnemyBullet::alpha, 250);
    EXPECT_EQ(b.waveHeight, 0);
    EXPECT_EQ(b.travelled, 0.0f);

    // Spawning at 599, the last ring record, wraps the cursor to 0 and leaves record 600 unused.
    M().enemyBulletCursor = 599;
    M().SpawnEnemyBullet(0, 0, 1, 1, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_EQ(M().enemyBullets[599]->active, 1);
    EXPECT_EQ(M().enemyBulletCursor, 0);
    EXPECT_EQ(M().enemyBullets[600]->active, 0);
}

TEST_F(CharacterManagerTest, EnemyBulletSoundFollowsThePattern)
{
    struct Case
    {
        int pattern;
        bool s0, s1, s2;
    };
    // Pattern 36 starts slot 0; 12 and 23 start slots 1 and 2; 11, 24, 35 and -1 start slot 2
    // alone; 37 and 41 start none.
    const Case cases[] = {{36, true, false, false}, {12, false, true, true}, {23, false, true, true},
                          {11, false, false, true}, {24, false, false, true}, {35, false, false, true},
                          {37, false, false, false}, {41, false, false, false}, {-1, false, false, true}};
    for (const Case& c : cases) {
        // Cool-downs are cleared for each pattern so a nonzero slot can only come from this spawn.
        cSEManager::CoolDown.fill(0);
        M().SpawnEnemyBullet(0, 0, c.pattern, 1, 0, 0, 0, 0, 0, 1, u"");
        EXPECT_EQ(cSEManager::CoolDown[0] > 0, c.s0) << c.pattern;
        EXPECT_EQ(cSEManager::CoolDown[1] > 0, c.s1) << c.pattern;
        EXPECT_EQ(cSEManager::CoolDown[2] > 0, c.s2) << c.pattern;
    }
}

TEST_F(CharacterManagerTest, CoinRingSkipsTwoAndPlacesTheCoin)
{
    for (const int i : {0, 1, 2})
        M().coins[static_cast<std::size_t>(i)]->active = 1;
    M().coins[2]->cullOffscreen = 1;
    Brimel::SeedRandom(5);
    std::mt19937 reference(5);
    // The spin is expected from the first draw of std::mt19937 seeded 5, shifted right once and
    // taken modulo 65537.
    const std::uint32_t expectedSpin = (reference() >> 1) % 65537u;
    M().SpawnCoin(100, 50, 1, 2.5f, 0.5f);
    EXPECT_EQ(M().coinCursor, 3);
    const Coin& c = *M().coins[2];
    EXPECT_EQ(c.param, 1);
    EXPECT_EQ(c.spin, static_cast<std::int32_t>(expectedSpin));
    EXPECT_EQ(c.x, 100.0f);
    EXPECT_EQ(c.spawnY, 50.0f);
    // boxTop is 16 above the spawn y: 50 - 16 = 34.
    EXPECT_EQ(c.boxTop, 34.0f);
    EXPECT_EQ(c.speed, 2.5f);
    EXPECT_EQ(c.direction, 0.5f);
    EXPECT_EQ(c.cullOffscreen, 0); // a resting coin stays however far the view goes

    // Param 1 cleared the cull flag on record 2; param 3 must leave record 3's flag as it was.
    M().coins[3]->cullOffscreen = 1;
    M().SpawnCoin(0, 0, 3, 0, 0);
    EXPECT_EQ(M().coins[3]->cullOffscreen, 1);
    // Record 3 was free, so the cursor moves on by one.
    EXPECT_EQ(M().coinCursor, 4);
}

// Every threshold of activation and culling, with the view's scroll at (300, 200), so that a
// sign or an edge off by one shows; the world is large enough that nothing here wraps.
TEST_F(CharacterManagerTest, ActivationAndCullingThresholds)
{
    // 60 x 50 cells keep every probed position inside the loop bounds; with 32 px cells that is
    // 1920 x 1600 px.
    EmptyWorld(60, 50);
    enum What
    {
        ObjectNearBand,   // Update: active within 80 px of the view (half size 16)
        ObjectWellInView, // Update: wellInView once 128 px inside
        ActivateInView,   // ActivateObject: active once in the view widened by the half size
        EffectA,          // still active after the cull (age 2)
        EffectAYoung,     // age 1: never culled
        EffectB,          // the second pool: culled whatever its age
        Bullet,           // still active
        Shot,             // still active
        CoinCull,         // still active
        ChipOnScreen,
        ChipOnScreenAreaScroll,
    };
    struct Case
    {
        What what;
        float x, y;
        bool expected;
    };
    const float sx = 300;
    const float sy = 200;
    // Each pair sits one step either side of a threshold. Lower bounds are exclusive except for
    // ActivateInView, ChipOnScreen and ChipOnScreenAreaScroll on x; bullets, shots and coins are
    // probed on the upper side with a half pixel (780 kept, 780.5 culled), so the bound is
    // inclusive and compared on floats.
    const Case cases[] = {
        {ObjectNearBand, sx - 95, sy + 100, true},    {ObjectNearBand, sx - 96, sy + 100, false},
        {ObjectNearBand, sx + 575, sy + 100, true},   {ObjectNearBand, sx + 576, sy + 100, false},
        {ObjectNearBand, sx + 100, sy - 95, true},    {ObjectNearBand, sx + 100, sy - 96, false},
        {ObjectNearBand, sx + 100, sy + 575, true},   {ObjectNearBand, sx + 100, sy + 576, false},
        {ObjectWellInView, sx + 112, sy + 112, true}, {ObjectWellInView, sx + 111, sy + 112, false},
        {ObjectWellInView, sx + 367, sy + 367, true}, {ObjectWellInView, sx + 368, sy + 300, false},
        {ObjectWellInView, sx + 300, sy + 368, false},
        {ActivateInView, sx - 16, sy + 100, true},    {ActivateInView, sx - 17, sy + 100, false},
        {ActivateInView, sx + 496, sy + 100, true},   {ActivateInView, sx + 497, sy + 100, false},
        {ActivateInView, sx + 100, sy - 15, true},    {ActivateInView, sx + 100, sy - 16, false},
        {ActivateInView, sx + 100, sy + 495, true},   {ActivateInView, sx + 100, sy + 496, false},
        {EffectA, sx - 80, sy + 100, true},           {EffectA, sx - 81, sy + 100, false},
        {EffectA, sx + 639, sy + 100, true},          {EffectA, sx + 640, sy + 100, false},
        {EffectA, sx + 100, sy - 80, true},           {EffectA, sx + 100, sy - 81, false},
        {EffectA, sx + 100, sy + 599, true},          {EffectA, sx + 100, sy + 600, false},
        {EffectAYoung, sx - 5000, sy, true},          {EffectB, sx - 81, sy + 100, false},
        {EffectB, sx + 639, sy + 100, true},
        {Bullet, sx - 299, sy, true},                 {Bullet, sx - 300, sy, false},
        {Bullet, sx + 780, sy, true},                 {Bullet, sx + 780.5f, sy, false},
        {Bullet, sx, sy - 299, true},                 {Bullet, sx, sy - 300, false},
        {Bullet, sx, sy + 780, true},                 {Bullet, sx, sy + 780.5f, false},
        {Shot, sx - 149, sy, true},                   {Shot, sx - 150, sy, false},
        {Shot, sx + 630, sy, true},                   {Shot, sx + 630.5f, sy, false},
        {Shot, sx, sy - 159, true},                   {Shot, sx, sy - 160, false},
        {Shot, sx, sy + 680, true},                   {Shot, sx, sy + 680.5f, false},
        {CoinCull, sx - 79, sy, true},                {CoinCull, sx - 80, sy, false},
        {CoinCull, sx + 680, sy, true},               {CoinCull, sx + 680.5f, sy, false},
        {CoinCull, sx, sy - 79, true},                {CoinCull, sx, sy - 80, false},
        {CoinCull, sx, sy + 560, true},               {CoinCull, sx, sy + 560.5f, false},
        {ChipOnScreen, sx - 144, sy + 100, true},     {ChipOnScreen, sx - 145, sy + 100, false},
        {ChipOnScreen, sx + 624, sy + 100, true},     {ChipOnScreen, sx + 625, sy + 100, false},
        {ChipOnScreen, sx + 100, sy - 15, true},      {ChipOnScreen, sx + 100, sy - 16, false},
        {ChipOnScreen, sx + 100, sy + 495, true},     {ChipOnScreen, sx + 100, sy + 496, false},
        {ChipOnScreenAreaScroll, sx - 136, sy + 100, true}, {ChipOnScreenAreaScroll, sx - 137, sy + 100, false},
        {ChipOnScreenAreaScroll, sx + 615, sy + 100, true}, {ChipOnScreenAreaScroll, sx + 616, sy + 100, false},
        {ChipOnScreenAreaScroll, sx + 100, sy - 136, true}, {ChipOnScreenAreaScroll, sx + 100, sy + 616, false},
    };
    for (const Case& c : cases) {
        // The trace prints the case's offset from the scroll rather than its world position.
        SCOPED_TRACE(::testing::Message() << "case " << static_cast<int>(c.what) << " at (" << c.x - sx << ", "
                                          << c.y - sy << ") from the scroll");
        // Everything is emptied first so that only this case's record can be active or culled.
        M().objects.clear();
        M().chips.clear();
        M().ClearEffects();
        M().ResetEnemyBullets();
        M().ResetPlayerBullets();
        for (const auto& coin : M().coins)
            coin->active = 0;
        g_StageCamera.ScrollX = sx;
        g_StageCamera.ScrollY = sy;
        // Only the AreaScroll chip case runs in that state; every other case runs in Play.
        g_StageScene.State = c.what == ChipOnScreenAreaScroll ? StageSceneState::AreaScroll : StageSceneState::Play;
        bool result = false;
        switch (c.what) {
        case ObjectNearBand: {
            cEnemyObjectBase& o = AddObject(c.x, c.y);
            M().Update();
            result = o.active == 1;
            break;
        }
        case ObjectWellInView: {
            cEnemyObjectBase& o = AddObject(c.x, c.y);
            // Cleared first, so only this Update can set it.
            o.wellInView = 0;
            M().Update();
            result = o.wellInView == 1;
            break;
        }
        case ActivateInView: {
            cEnemyObjectBase& o = AddObject(c.x, c.y);
            // ActivateObject works on the manager's current object, which must be set first.
            M().current = &o;
            M().ActivateObject();
            result = o.active == 1;
            // Activation also counts the object's first frame.
            EXPECT_EQ(o.frameCounter, result ? 1 : 0);
            break;
        }
        case EffectA:
        case EffectAYoung:
        case EffectB: {
            cEffect& e = c.what == EffectB ? *M().effectsB[0] : *M().effects[0];
            e.active = 1;
            e.type = 4;
            e.keep = 0;
            e.x = c.x;
            e.y = c.y;
            e.width = e.height = 40;
            // Age 2 makes a first-pool effect subject to the cull; age 1 exempts it there but not
            // in the second pool.
            e.age = (c.what == EffectAYoung || c.what == EffectB) ? 1 : 2;
            M().Update();
            result = e.active == 1;
            // A culled effect also loses its type.
            EXPECT_EQ(e.type, result ? 4 : 0);
            break;
        }
        case Bullet: {
            EnemyBullet& b = *M().enemyBullets[0];
            b.active = 1;
            // Without the cull flag a bullet is exempt, as the far bullet after the loop shows.
            b.cullOffscreen = 1;
            b.phase = 3;
            b.variant = 36;
            b.travelled = 50;
            b.x = c.x;
            b.y = c.y;
            M().Update();
            result = b.active == 1;
            if (!result) {
                // A culled bullet has its phase, variant and travelled distance cleared.
                EXPECT_EQ(b.phase, 0);
                EXPECT_EQ(b.variant, 0);
                EXPECT_EQ(b.travelled, 0.0f);
            }
            break;
        }
        case Shot: {
            cPlayerBullet& s = *M().playerShots[0];
            s.active = 1;
            s.style = 2;
            s.speed = 3;
            s.x = c.x;
            s.y = c.y;
            M().Update();
            result = s.active == 1;
            if (!result) {
                EXPECT_EQ(s.style, 0);
                EXPECT_EQ(s.speed, 0.0f);
            }
            break;
        }
        case CoinCull: {
            Coin& coin = *M().coins[0];
            coin.SetPosition(c.x, c.y);
            coin.active = 1;
            coin.cullOffscreen = 1;
            coin.param = 3;
            coin.speed = 2;
            M().Update();
            result = coin.active == 1;
            if (!result) {
                EXPECT_EQ(coin.param, 0);
                EXPECT_EQ(coin.speed, 0.0f);
            }
            break;
        }
        case ChipOnScreen:
        case ChipOnScreenAreaScroll: {
            auto chip = std::make_unique<cMapHitObjectBase>();
            chip->SetPosition(c.x, c.y);
            // A kind 2 chip must come out solid after the update, on screen or not.
            chip->kind = 2;
            cMapHitObjectBase& ref = *chip;
            M().chips.push_back(std::move(chip));
            M().Update();
            result = ref.onScreen == 1;
            EXPECT_EQ(ref.solid, 1);
            break;
        }
        }
        EXPECT_EQ(result, c.expected);
    }

    // Exempt records: a kept effect is made active anywhere; a bullet that is always active or
    // not culled, and a coin not culled, stay however far away.
    M().ClearEffects();
    // ClearEffects leaves this record inactive; keep alone makes the update set it active, even at
    // x -10000 and age 5.
    cEffect& kept = *M().effects[1];
    kept.keep = 1;
    kept.age = 5;
    kept.x = -10000;
    EnemyBullet& always = *M().enemyBullets[1];
    always.active = 1;
    always.cullOffscreen = 1;
    // alwaysActive overrides the cull flag set on the line before.
    always.alwaysActive = 1;
    always.x = -10000;
    EnemyBullet& unculled = *M().enemyBullets[2];
    unculled.active = 1;
    unculled.x = -10000;
    Coin& resting = *M().coins[1];
    resting.active = 1;
    resting.cullOffscreen = 0;
    // A coin without the cull flag stays active 100000 px away.
    resting.x = 100000;
    M().Update();
    EXPECT_EQ(kept.active, 1);
    EXPECT_EQ(always.active, 1);
    EXPECT_EQ(unculled.active, 1);
    EXPECT_EQ(resting.active, 1);
}

TEST_F(CharacterManagerTest, ObjectsLeavingTheBandStopAndAlwaysActiveOnesRunAnywhere)
{
    EmptyWorld();
    cEnemyObjectBase& roaming = AddObject(200, 200);
    // Far outside the band yet active and counting frames, because alwaysActive ignores the band.
    cEnemyObjectBase& always = AddObject(5000, 5000);
    always.alwaysActive = 1;
    cEnemyObjectBase& vulnerable = AddObject(5000, 5000);
    vulnerable.alwaysActive = 1;
    vulnerable.vulnerable = 1;
    // At 0 hit points alwaysActive no longer counts frames.
    vulnerable.hp = 0;
    M().Update();
    EXPECT_EQ(roaming.active, 1);
    EXPECT_EQ(always.active, 1);
    EXPECT_EQ(always.frameCounter, 1);
    EXPECT_EQ(vulnerable.frameCounter, 0); // always active only while it has hit points
    roaming.SetPosition(900, 200);
    M().Update();
    EXPECT_EQ(roaming.active, 0);
    // Back inside the band the same object is made active again.
    roaming.SetPosition(300, 200);
    M().Update();
    EXPECT_EQ(roaming.active, 1);

    // A removed object is inactive for the activation, though the band may set the flag again;
    // it stays listed, is skipped by the pre-move pass and is not counted alive.
    class Counting : public cEnemyObjectBase
    {
    public:
        // Counts calls so the pre-move pass can be shown to skip this object.
        void Action() override { ++actions; }
        int actions = 0;
    };
    auto removedObject = std::make_unique<Counting>();
    Counting& removed = *removedObject;
    removed.SetPosition(200, 200);
    removed.removed = 1;
    M().objects.push_back(std::move(removedObject));
    M().current = &removed;
    M().ActivateObject();
    EXPECT_EQ(removed.active, 0);
    EXPECT_EQ(removed.wellInView, 0);
    M().Update();
    EXPECT_EQ(removed.active, 1);
    M().PreMoveObjects();
    EXPECT_EQ(removed.actions, 0);
    M().RemoveDeadObjects();
    // Four listed (roaming, always, vulnerable, removed) but three counted alive: the vulnerable
    // one at 0 hit points still counts, the removed one does not.
    EXPECT_EQ(M().objects.size(), 4u);
    EXPECT_EQ(M().liveObjectCount, 3);
}

TEST_F(CharacterManagerTest, InvincibleObjectsDoNotCountFramesAndAreaScrollCountsTwice)
{
    EmptyWorld();
    cEnemyObjectBase& o = AddObject(200, 200);
    // An invincible object is still activated but does not count frames.
    o.invincibleTimer = 3;
    M().Update();
    EXPECT_EQ(o.active, 1);
    EXPECT_EQ(o.frameCounter, 0);
    o.invincibleTimer = 0;
    M().Update();
    EXPECT_EQ(o.frameCounter, 1);
    g_StageScene.State = StageSceneState::AreaScroll;
    M().Update();
    // From 1, one update in AreaScroll adds two.
    EXPECT_EQ(o.frameCounter, 3);
}

TEST_F(CharacterManagerTest, LoopWrapMovesChipsObjectsAndCoinsByTheMapSize)
{
    EmptyWorld(); // loop bounds: top 16, bottom 976, left 16, right 1296
    struct Case
    {
        const char* name;
        std::function<void(cEnemyObjectBase&)> setup;
        float x, y;
        float wrappedX, wrappedY;
    };
    // The wrap adds or subtracts the map size, 1280 x 960 px: 15 + 960 = 975, 977 - 960 = 17, 15 +
    // 1280 = 1295; a point exactly on the top bound stays.
    const Case cases[] = {
        {"above the top", nullptr, 200, 15, 200, 975},
        {"at the top", nullptr, 200, 16, 200, 16},
        {"below the bottom", nullptr, 200, 977, 200, 17},
        {"left", nullptr, 15, 300, 1295, 300},
        {"right", nullptr, 1297, 300, 17, 300},
        {"corner: y first, then x", nullptr, 10, 10, 1290, 970},
        {"kind 225 is never wrapped", [](cEnemyObjectBase& o) { o.kind = 225; }, 10, 10, 10, 10},
        {"not wrapping", [](cEnemyObjectBase& o) { o.wrapsAtLoop = 0; }, 10, 10, 10, 10},
        {"push block in the air stays below", [](cEnemyObjectBase& o) { o.kind = 145; }, 200, 977, 200, 977},
        {"push block resting wraps",
         [](cEnemyObjectBase& o) {
             o.kind = 145;
             o.onGround = 1;
         },
         200, 977, 200, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects are cleared so each case checks one object.
        M().objects.clear();
        cEnemyObjectBase& o = AddObject(c.x, c.y);
        if (c.setup)
            c.setup(o);
        M().Update();
        EXPECT_EQ(o.x, c.wrappedX);
        EXPECT_EQ(o.y, c.wrappedY);
        EXPECT_EQ(o.spawnY, c.wrappedY); // the wrap moves the spawn point too
    }

    // A chip 1 px above the top reappears a map height lower in the same frame.
    auto chip = std::make_unique<cMapHitObjectBase>();
    chip->SetGridPosition(3, 0);
    chip->SetPosition(chip->x, 15);
    cMapHitObjectBase& moved = *chip;
    M().chips.push_back(std::move(chip));
    M().Update();
    EXPECT_EQ(moved.y, 975.0f);
    // The hit box moves with the chip: top 959 is 16 above the new y.
    EXPECT_EQ(moved.top, 959.0f);
    EXPECT_EQ(moved.row, 0); // the cell stays as it was made

    // Every pooled coin wraps, active or not; a coin of kind 145 does not exist, so no exception.
    Coin& coin = *M().coins[7];
    coin.active = 0;
    coin.SetPosition(200, 980);
    M().Update();
    // An inactive coin wraps too: 980 - 960 = 20.
    EXPECT_EQ(coin.y, 20.0f);
}

TEST_F(CharacterManagerTest, PreMovePassRunsObjectsByTheirGate)
{
    class Probe : public cEnemyObjectBase
    {
    public:
        void KnockbackStep() override { log += "k"; }
        void Action() override { log += "a"; }
        std::string log;
    };
    struct Case
    {
        const char* name;
        int active, always, removed, gate, frameCounter, hold, persistent, vulnerable;
        const char* log;
    };
    // Gate 0 runs any active or always-active object that is not removed; gate 1 also needs a
    // frame counter above 0 and no hold; gate 2 runs only a persistent object.
    const Case cases[] = {
        {"active, gate 0", 1, 0, 0, 0, 0, 0, 0, 0, "a"},
        {"vulnerable: knock-back first", 1, 0, 0, 0, 0, 0, 0, 1, "ka"},
        {"inactive", 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"inactive but always active", 0, 1, 0, 0, 0, 0, 0, 0, "a"},
        {"removed", 1, 0, 1, 0, 0, 0, 0, 0, ""},
        {"gate 1 counting", 1, 0, 0, 1, 1, 0, 0, 0, "a"},
        {"gate 1 before its first frame", 1, 0, 0, 1, 0, 0, 0, 0, ""},
        {"gate 1 held", 1, 0, 0, 1, 5, 1, 0, 0, ""},
        {"gate 2", 1, 0, 0, 2, 5, 0, 0, 0, ""},
        {"gate 2 persistent", 1, 0, 0, 2, 5, 0, 1, 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M().objects.clear();
        auto probe = std::make_unique<Probe>();
        Probe& p = *probe;
        p.active = static_cast<std::uint8_t>(c.active);
        p.alwaysActive = static_cast<std::uint8_t>(c.always);
        p.removed = static_cast<std::uint8_t>(c.removed);
        p.gate = static_cast<std::uint8_t>(c.gate);
        p.frameCounter = c.frameCounter;
        p.holdTimer = c.hold;
        p.persistent = static_cast<std::uint8_t>(c.persistent);
        p.vulnerable = static_cast<std::uint8_t>(c.vulnerable);
        // Probe's knock-back step only logs, so when prepared drops to 0 the pass itself cleared
        // it, and only for a vulnerable object that ran.
        p.knockback.prepared = 1;
        M().objects.push_back(std::move(probe));
        M().PreMoveObjects();
        EXPECT_EQ(p.log, c.log);
        EXPECT_EQ(p.knockback.prepared, c.vulnerable && *c.log ? 0 : 1);
    }
}

TEST_F(CharacterManagerTest, ObjectPassRunsLiveObjectsByTheirGateAndMakesEachCurrent)
{
    class Probe : public cEnemyObjectBase
    {
    public:
        void ResetContactFlags() override { log += "r"; }
        void Update() override
        {
            log += "u";
            wasCurrent = g_CharacterManager.current == this;
        }
        std::string log;
        bool wasCurrent = false;
    };
    struct Case
    {
        const char* name;
        int active, removed, gate, frameCounter;
        float hp;
        const char* log;
    };
    // Unlike the pre-move pass: no run while inactive, whatever holds or keeps it, and none at
    // 0 hit points.
    const Case cases[] = {
        {"active, gate 0", 1, 0, 0, 0, 1.0f, "ru"},
        {"inactive", 0, 0, 0, 0, 1.0f, ""},
        {"removed", 1, 1, 0, 0, 1.0f, ""},
        {"no hit points", 1, 0, 0, 0, 0.0f, ""},
        {"gate 1 counting", 1, 0, 1, 1, 1.0f, "ru"},
        {"gate 1 before its first frame", 1, 0, 1, 0, 1.0f, ""},
        {"gate 2", 1, 0, 2, 5, 1.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M().objects.clear();
        // current is cleared so wasCurrent can only come from this pass making the object current.
        M().current = nullptr;
        auto probe = std::make_unique<Probe>();
        Probe& p = *probe;
        p.active = static_cast<std::uint8_t>(c.active);
        p.removed = static_cast<std::uint8_t>(c.removed);
        p.gate = static_cast<std::uint8_t>(c.gate);
        p.frameCounter = c.frameCounter;
        p.hp = c.hp;
        M().objects.push_back(std::move(probe));
        M().UpdateObjects();
        EXPECT_EQ(p.log, c.log);
        // The object is current exactly while its own update runs, so wasCurrent is true only when
        // the log shows a run.
        EXPECT_EQ(p.wasCurrent, *c.log != 0);
        // The shots live at the pass's start are known only while it runs.
        EXPECT_FALSE(M().liveShotsKnown);
    }
}

TEST_F(CharacterManagerTest, WaitingObjectAnnouncesItsReturnASecondAhead)
{
    cEnemyObjectBase& o = AddObject(40, 50);
    o.active = 1;
    o.gate = 1;
    // Gate 1 at frame counter -60 makes one effect of type 104 at the object's position, fully
    // opaque; one frame either side makes none.
    for (const int counter : {-61, -60, -59}) {
        // The pool is cleared for each counter so record 0 shows only this pass's effect.
        M().ClearEffects();
        o.frameCounter = counter;
        M().PreMoveObjects();
        EXPECT_EQ(M().effects[0]->active, counter == -60 ? 1 : 0) << counter;
        if (counter == -60) {
            EXPECT_EQ(M().effects[0]->type, 104);
            EXPECT_EQ(M().effects[0]->x, 40.0f);
            EXPECT_EQ(M().effects[0]->alpha, 255);
        }
    }
}

// A global, because a class local to a test function cannot use that function's local variables.
int g_PassActions = 0;

TEST_F(CharacterManagerTest, ObjectsMadeDuringAPassAreVisitedInThatPass)
{
    class Spawner : public cEnemyObjectBase
    {
    public:
        void Action() override
        {
            ++g_PassActions;
            if (!spawned) {
                // The flag stops a second round of spawning when the new objects run in the same
                // pass.
                spawned = true;
                // May reallocate the object list under the pass.
                for (int i = 0; i < 50; ++i)
                    g_CharacterManager.CreateObject({.kind = 212, .extra4 = 1.0f, .x = 64, .y = 64});
            }
        }
        bool spawned = false;
    };
    class Counted : public cEnemyObjectBase
    {
    public:
        void Action() override { ++g_PassActions; }
    };
    // The creator under this name is replaced by Counted, so the 50 objects made at kind 212 add
    // to the count.
    ASSERT_TRUE(SetObjectCreator("SecretMoon", [] { return std::unique_ptr<cEnemyObjectBase>(new Counted); }));
    g_PassActions = 0;
    auto spawner = std::make_unique<Spawner>();
    spawner->active = 1;
    M().objects.push_back(std::move(spawner));
    M().PreMoveObjects();
    EXPECT_EQ(M().objects.size(), 51u);
    // 51 actions: the spawner once, then each of the 50 new objects once in the same pass.
    EXPECT_EQ(g_PassActions, 51);
}

TEST_F(CharacterManagerTest, PassesOverCoinsBulletsAndEffects)
{
    Coin& coin = *M().coins[4];
    coin.active = 1;
    coin.contact = 1;
    coin.touchedTag = 3;
    Coin& idle = *M().coins[5];
    idle.touchedTag = 3;
    M().UpdateCoins();
    // Updating an active coin clears its touch tag and contact; the inactive one keeps tag 3.
    EXPECT_EQ(coin.touchedTag, 0);
    EXPECT_EQ(coin.contact, 0);
    EXPECT_EQ(idle.touchedTag, 3);

    // Only active bullets act; a bullet's action commits its move.
    EnemyBullet& b = *M().enemyBullets[9];
    b.active = 1;
    b.nextX = 100;
    // Bullet 10 is inactive, so its pending move is not committed and x stays 0.
    M().enemyBullets[10]->nextX = 100;
    M().PreMoveObjects();
    EXPECT_EQ(b.x, 100.0f);
    EXPECT_EQ(M().enemyBullets[10]->x, 0.0f);

    M().effects[3]->active = 1;
    M().effectsB[2]->active = 1;
    M().UpdateAndDrawEffects();
    M().UpdateAndDrawEffects();
    // Two calls give two ticks to an active effect in either pool; inactive record 4 stays at 0.
    EXPECT_EQ(M().effects[3]->tick, 2);
    EXPECT_EQ(M().effectsB[2]->tick, 2);
    EXPECT_EQ(M().effects[4]->tick, 0);
}

TEST_F(CharacterManagerTest, RemovalDeletesDestroyedChipsKeepingTheOrder)
{
    // Chip ids 40 to 44 at row 0, columns 0 to 4.
    for (int i = 0; i < 5; ++i)
        M().CreateMapChip(i, 0, 40 + i);
    M().DestroyChip(*M().chips[1]);
    // Index 3 still names the chip with id 43, which the expected 40, 42, 44 bears out:
    // DestroyChip only marks, and the list shrinks in RemoveDeadObjects.
    M().DestroyChip(*M().chips[3]);
    M().RemoveDeadObjects();
    ASSERT_EQ(M().chips.size(), 3u);
    EXPECT_EQ(M().chips[0]->chipId, 40);
    EXPECT_EQ(M().chips[1]->chipId, 42);
    EXPECT_EQ(M().chips[2]->chipId, 44);
}

TEST_F(CharacterManagerTest, ResetsClearThePoolRecords)
{
    EnemyBullet& b = *M().enemyBullets[2];
    b.frameCounter = b.subCounter = b.phase = b.variant = 5;
    b.charging = b.alwaysActive = b.active = 1;
    M().ResetEnemyBullets();
    EXPECT_EQ(b.frameCounter + b.subCounter + b.phase + b.variant, 0);
    EXPECT_EQ(b.charging + b.alwaysActive + b.active, 0);

    cPlayerBullet& s = *M().playerShots[2];
    s.active = 1;
    s.speed = 2;
    s.spinFlag = 1;
    s.age = 5;
    s.style = 3;
    s.alpha = 200;
    s.kind = 4;
    M().ResetPlayerBullets();
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_EQ(s.spinFlag + s.age + s.style + s.alpha, 0);
    // The reset keeps the shot's kind.
    EXPECT_EQ(s.kind, 4);

    M().effectsB[7]->active = 1;
    M().effectsB[7]->type = 3;
    M().effectCursorB = 9;
    M().ClearEffects();
    EXPECT_EQ(M().effectsB[7]->active, 0);
    EXPECT_EQ(M().effectsB[7]->type, 0);
    // ClearEffects also empties the second pool and puts its cursor back to 0.
    EXPECT_EQ(M().effectCursorB, 0);
}

TEST_F(CharacterManagerTest, GeometryHelpers)
{
    // A 3-4-5 triangle, and a zero distance for coinciding points.
    EXPECT_EQ(CharacterManager::Distance(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(CharacterManager::Distance(-1, -1, -1, -1), 0.0f);
    // Straight down the y axis gives 0x4000 and straight toward -x gives 0x8000, twice as much.
    EXPECT_EQ(CharacterManager::AngleTo(10, 10, 10, 20), 0x4000);
    EXPECT_EQ(CharacterManager::AngleTo(10, 10, 0, 10), 0x8000);
    // A factor below 1 scales the value; 1 and above return it unchanged.
    EXPECT_EQ(CharacterManager::Damp(10, 0.5f), 5.0f);
    EXPECT_EQ(CharacterManager::Damp(10, 1.0f), 10.0f);
    EXPECT_EQ(CharacterManager::Damp(10, 2.0f), 10.0f);
    // Adds the step without passing the target: 5 + 2 = 7 stops at 6 and 5 - 2 = 3 stops at 4,
    // while 0.5 steps land at 5.5 and 4.5.
    EXPECT_EQ(CharacterManager::StepToward(5, 2, 6), 6.0f);
    EXPECT_EQ(CharacterManager::StepToward(5, 0.5f, 6), 5.5f);
    EXPECT_EQ(CharacterManager::StepToward(5, -2, 4), 4.0f);
    EXPECT_EQ(CharacterManager::StepToward(5, -0.5f, 4), 4.5f);
}

} // namespace
