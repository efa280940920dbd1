// The map-object base's damage: the shot shapes, the player-shot hit (its memory of recent
// shots, knock-back, guard, sparks and sounds), enemy bullets that only tag, the damage itself
// (defence, shake, the killing blow), and the four defeats with their rewards, bursts, drops and
// return, and the sparks of a shot hitting an object. Shots are pool records started by setting
// the fields the hit test reads.
#include "MapObjectFixture.hpp"

#include "actors/collectibles/Coin.hpp"
#include "app/SaveData.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"

#include <random>

namespace {

using worldtest::MapObjectFixture;

// Adds two helpers to the map-object fixture: a ready vulnerable target, and a read of one sound's
// cool-down slot, which the tests below use as the evidence that a sound was started.
class cEnemyObjectBaseDamageTest : public MapObjectFixture
{
protected:
    // A vulnerable target of 100 hit points in the middle of the view.
    static cEnemyObjectBase& Target(float x = 240, float y = 240)
    {
        cEnemyObjectBase& o = Add(x, y);
        // Without vulnerable set, a hit only tags the object: the later wall case shows no pierce
        // spent, no hit points lost and no effects made.
        o.vulnerable = 1;
        // hp and maxHp both start at 100, so the damage a case deals reads as 100 - hp.
        o.hp = o.maxHp = 100;
        return o;
    }

    // A nonzero slot after a call means the sound with that id was started; cases clear the whole
    // array with fill(0) when they need a fresh reading, and some compare the exact value the code
    // leaves there (2, 5 or 10 below).
    static int PlayedId(int id) { return cSEManager::CoolDown[static_cast<std::size_t>(id)]; }
};

// An object whose distance to the heroine a test chooses (the defeat's hold and hit-stop scale
// with it).
class AtDistance : public cEnemyObjectBase
{
public:
    // Only character 0 sits at the chosen distance; any other character reports 999, the distance
    // at which the defeat cases expect no hold and no hit-stop at all.
    float DistanceToCharacter(int which) override { return which == 0 ? distance : 999.0f; }
    // The default of 0 is the nearest case, which gives the longest hold (5) and hit-stop (7).
    float distance = 0.0f;
};

TEST_F(cEnemyObjectBaseDamageTest, ShotShapesFollowTheObjectsShapeFlags)
{
    struct Case
    {
        const char* name;
        std::uint8_t box, turned;
        int angle;
        float sx, sy, sr;
        bool hit;
    };
    // The object at (100, 100): radius 20, half size 30 x 10.
    const Case cases[] = {
        {"round, touching", 0, 0, 0, 128, 100, 8, true},
        {"round, just apart", 0, 0, 0, 128.5f, 100, 8, false},
        {"box, overlapping", 1, 0, 0, 137, 100, 8, true},
        {"box, edges touching", 1, 0, 0, 138, 100, 8, false},
        {"box, beyond the short side", 1, 0, 0, 100, 119, 8, false},
        {"turned box, along the turned long side", 0, 1, 0x4000, 100, 135, 8, true},
        {"turned box, across its short side", 0, 1, 0x4000, 135, 100, 8, false},
        {"turned box, point inside", 0, 1, 0x2000, 100, 100, 0, true},
        {"turned box, near a corner", 0, 1, 0, 135, 115, 8, true},
        {"turned box, past a corner", 0, 1, 0, 137, 117, 8, false},
    };
    // Worked edges: the round case hits at distance 28 = radius 20 + 8, so touching counts; the
    // box's right edge is 130, so a shot at 137 reaches 129 and hits while 138 reaches exactly 130
    // and does not; at heading 0 the turned box's corner (130, 110) is about 7.07 from (135, 115),
    // inside 8, but about 9.9 from (137, 117).
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(100, 100);
        o.radius = 20;
        o.halfSizeX = 30;
        o.halfSizeY = 10;
        o.UpdateHitBox();
        // Neither flag set means the circle of radius; boxHitTest uses the box of the half sizes;
        // rotatedBoxHitTest turns that box by angle, so 0x4000 makes the 30 side run along y.
        o.boxHitTest = c.box;
        o.rotatedBoxHitTest = c.turned;
        o.angle = c.angle;
        EXPECT_EQ(o.ShapeHit(c.sx, c.sy, c.sr), c.hit) << c.name;
    }
}

TEST_F(cEnemyObjectBaseDamageTest, DefenceReducesAShotToTwoOrThreeOrToATenth)
{
    cEnemyObjectBase& o = Target();
    for (const float defence : {5.0f, 20.0f}) {
        o.defence = defence;
        // Each of the 200 shots has its own id (1000 + i), so the object's memory of recent
        // hitters never blocks one and every shot deals damage.
        for (int i = 0; i < 200; ++i) {
            o.hp = 100;
            Shot(0, 240, 240, 1000 + i, 1, 10.0f);
            o.HitByPlayerBullets();
            // hp is reset to 100 before each shot, so this is one shot's damage: with power 10,
            // defence 5 leaves between 2 and 3, and defence 20 leaves a tenth, 0.1.
            const float dealt = 100.0f - o.hp;
            if (defence == 5.0f) {
                ASSERT_GE(dealt, 2.0f - 1e-4f) << i;
                ASSERT_LE(dealt, 3.0f + 1e-4f) << i;
            } else {
                ASSERT_NEAR(dealt, 0.1f, 1e-4f) << i;
            }
        }
    }
    // Damage that ignores defence goes through whole.
    o.hp = 100;
    // The second argument true skips defence, so the 10 comes off whole: 100 leaves exactly 90.
    o.TakeDamage(10, true);
    EXPECT_EQ(o.hp, 90.0f);
}

TEST_F(cEnemyObjectBaseDamageTest, AShotHurtsOnceIn40FramesAndAnEleventhOverwritesTheOldest)
{
    cEnemyObjectBase& o = Target();
    cPlayerBullet& shot = Shot(0, 240, 240, 77);
    std::vector<int> hits;
    // One shot left overlapping for 85 frames hurts only on frames 0, 40 and 80, and each hurt
    // spends one of its five pierces, leaving 2.
    for (int frame = 0; frame < 85; ++frame) {
        const float before = o.hp;
        o.HitByPlayerBullets();
        if (o.hp < before)
            hits.push_back(frame);
    }
    EXPECT_EQ(hits, (std::vector<int> {0, 40, 80}));
    EXPECT_EQ(shot.pierceCount, 5 - 3);

    // Ten different shots fill the memory; the eleventh takes the oldest's place, so the first
    // shot hurts again while the second is still remembered.
    cEnemyObjectBase& p = Target(100, 100);
    // Eleven ids 500..510 in slot 1: the memory holds ten, so 510 overwrites entry 0 (id 500) and
    // the cursor moves on to entry 1, where 501 is still kept.
    for (int i = 0; i < 11; ++i) {
        Shot(1, 100, 100, 500 + i);
        p.HitByPlayerBullets();
    }
    EXPECT_EQ(p.recentHitters[0], 510);
    EXPECT_EQ(p.recentHitters[1], 501);
    EXPECT_EQ(p.recentHitCursor, 1);
    // 501 is still remembered and deals nothing; 500 was overwritten, so it counts as new and
    // hurts.
    for (const auto& [id, hurts] : {std::pair {501, false}, std::pair {500, true}}) {
        p.hp = 100;
        Shot(1, 100, 100, id);
        p.HitByPlayerBullets();
        EXPECT_EQ(p.hp < 100.0f, hurts) << id;
    }
    // Once every remembered shot has run out the cursor starts again at 0.
    g_CharacterManager.playerShots[1]->active = 0;
    // With slot 1's shot inactive, 41 more frames outlast the 40-frame memory of every entry; all
    // entries then read -1 and the cursor is back at 0.
    for (int frame = 0; frame < 41; ++frame)
        p.HitByPlayerBullets();
    EXPECT_EQ(p.recentHitCursor, 0);
    for (const int hitter : p.recentHitters)
        EXPECT_EQ(hitter, -1);
}

TEST_F(cEnemyObjectBaseDamageTest, SparkCountsFollowThePower)
{
    struct Case
    {
        int power, n;
    };
    // Powers 1, 30, -10 and 4 give spray sizes n of 3, 15, 1 and 5, so a negative power still
    // makes one spark per spray.
    for (const Case c : {Case {1, 3}, Case {30, 15}, Case {-10, 1}, Case {4, 5}}) {
        g_CharacterManager.ClearEffects();
        cEnemyObjectBase& o = Target();
        o.power = c.power;
        o.shotTarget = 1; // sparks only: no damage and its own effects
        Shot(0, 240, 240, 900 + c.power);
        o.HitByPlayerBullets();
        // Sprays of n, n + 2, n + 2 and n + 1 type-1 sparks and n type-2 sparks, then the shot's
        // own seven rounds of one of each.
        EXPECT_EQ(EffectCount(2), c.n + 7) << c.power;
        // For power 1 (n 3) the type-1 sprays are 3 + 5 + 5 + 4 = 17, or 4n + 5, plus 7 from the
        // shot; type 2 is 3 + 7 = 10; 34 effects in all, which is 5n + 5 + 14.
        EXPECT_EQ(EffectCount(1), 4 * c.n + 5 + 7) << c.power;
        EXPECT_EQ(ActiveEffects(), 5 * c.n + 5 + 14) << c.power;
        EXPECT_EQ(o.hp, 100.0f);
        EXPECT_EQ(o.hitThisFrame, 1);
    }
}

TEST_F(cEnemyObjectBaseDamageTest, AHitKnocksBackTintsHoldsAndLeavesTheObjectInvincible)
{
    struct Case
    {
        const char* name;
        float mass;
        std::uint8_t ramming;
        int shotKind;
        float override;
        float speedBefore;
        int framesBefore;
        float speedAfter;
        int framesAfter;
        int angleAfter;
    };
    // The shot comes from the left of the object: away is heading 0.
    const Case cases[] = {
        {"light", 1, 0, 1, -1, 0, 0, 8, 6, 0},
        {"mass 3 loses a frame", 3, 0, 1, -1, 0, 0, 8.0f / 3, 5, 0},
        {"mass 6 loses two", 6, 0, 1, -1, 0, 0, 8.0f / 6, 4, 0},
        {"mass below 1 counts as 1", 0.5f, 0, 1, -1, 0, 0, 8, 6, 0},
        {"adds to a running knock-back", 1, 0, 1, -1, 3, 4, 7, 6, 0},
        {"the shot's own heading", 1, 0, 1, 0x4000, 0, 0, 8, 6, 0x4000},
        {"ramming: no new knock-back", 1, 1, 1, -1, 3, 4, 3, 4, 0x1234},
        {"ramming, kind 2: knocked back anyway", 1, 1, 2, -1, 0, 0, 8, 6, 0},
    };
    // Mass divides the knock-back speed (8 / 3, 8 / 6) and shortens it, by one frame at mass 3 and
    // two at 6; a mass of 0.5 counts as 1 and keeps the full 8 over 6 frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase& o = Target();
        o.mass = c.mass;
        o.ramming = c.ramming;
        o.knockback.speed = c.speedBefore;
        o.knockback.frames = c.framesBefore;
        // A marker heading: the ramming case keeps 0x1234, showing that no knock-back was set,
        // while every other case overwrites it with 0, away from the shot, or with the shot's
        // override.
        o.knockback.angle = 0x1234;
        // Red starts at 100, yet every case ends at the same tint of 230, 170 and 64.
        o.red = 100;
        cPlayerBullet& s = Shot(0, 230, 240, 40, c.shotKind);
        s.knockbackPower = 8;
        s.knockbackFrames = 6;
        // -1 leaves the heading pointing away from the shot; any other value, such as 0x4000, is
        // used as the heading itself.
        s.knockbackAngleOverride = c.override;
        s.invincibilityFrames = 12;
        s.holdFrames = 3;
        o.HitByPlayerBullets();
        EXPECT_FLOAT_EQ(o.knockback.speed, c.speedAfter);
        EXPECT_EQ(o.knockback.frames, c.framesAfter);
        EXPECT_EQ(o.knockback.angle, c.angleAfter);
        EXPECT_EQ(o.invincibleTimer, 12);
        EXPECT_EQ(o.holdTimer, 3);
        EXPECT_EQ(o.red, 230);
        EXPECT_EQ(o.green, 170);
        EXPECT_EQ(o.blue, 64);
        // The objects list is emptied so that in the next case the new target is the only object
        // the shot can meet.
        g_CharacterManager.objects.clear();
    }
    // A channel already below neutral is lifted by 5 instead.
    cEnemyObjectBase& o = Target();
    o.SetColor(50, 64, 200);
    Shot(0, 240, 240, 41);
    o.HitByPlayerBullets();
    EXPECT_EQ(o.red, 55);
    EXPECT_EQ(o.green, 69);
    EXPECT_EQ(o.blue, 205);
}

TEST_F(cEnemyObjectBaseDamageTest, GuardSoundsAndTheCoinOfASecondKindShot)
{
    struct Case
    {
        const char* name;
        int shotKind;
        float guardA, guardB;
        int sound;
        float damage; // with the fraction drawn as it falls, divided by the guard
        bool coin;
    };
    const Case cases[] = {
        {"other kind, full hit", 1, 0, 0, 12, 1, false},
        {"other kind, guarded", 1, 0, 4, 4, 0.25f, false},
        {"other kind ignores guard A", 1, 4, 0, 12, 1, false},
        {"second kind, full hit", 2, 0, 0, 75, 1, true},
        {"second kind, guarded", 2, 5, 0, 4, 0.2f, false},
        {"second kind ignores guard B", 2, 0, 5, 75, 1, true},
    };
    // Guard A only reduces second-kind shots and guard B only the other kind; a guarded hit plays
    // sound 4 instead of its kind's sound (12 or 75), and only an unguarded second-kind hit drops
    // a coin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cool-downs and coins are cleared so each case reads only its own sound and coin.
        cSEManager::CoolDown.fill(0);
        for (const auto& coin : g_CharacterManager.coins)
            coin->active = 0;
        cEnemyObjectBase& o = Target();
        o.guardA = c.guardA;
        o.guardB = c.guardB;
        Shot(0, 230, 240, 50, c.shotKind, 20.0f);
        o.HitByPlayerBullets();
        EXPECT_GT(PlayedId(c.sound), 0);
        // The hit's own sound only: the damage itself makes none.
        for (const int other : {4, 12, 75}) {
            if (other != c.sound) {
                EXPECT_EQ(PlayedId(other), 0) << other;
            }
        }
        const float dealt = 100.0f - o.hp;
        // The drawn fraction spreads the damage from 0.9 to 1.1 of the power times the guard
        // factor; for example, guard B 4 on a kind-1 shot gives 20 × 0.25 = 5, so 4.5..5.5.
        EXPECT_GE(dealt, 20.0f * 0.9f * c.damage - 1e-4f);
        EXPECT_LE(dealt, 20.0f * 1.1f * c.damage + 1e-4f);
        int coins = 0;
        for (const auto& coin : g_CharacterManager.coins)
            if (coin->active) {
                ++coins;
                EXPECT_EQ(coin->param, 3);
                EXPECT_EQ(coin->x, 240.0f);
                EXPECT_FLOAT_EQ(coin->speed, 4.0f); // 4 x Cos16 of the knock-back heading (0)
            }
        EXPECT_EQ(coins, c.coin ? 1 : 0);
        g_CharacterManager.objects.clear();
    }
}

TEST_F(cEnemyObjectBaseDamageTest, OnlyVulnerableObjectsLoseAShotsPierceAndHitPoints)
{
    cEnemyObjectBase& wall = Add(240, 240);
    wall.shotTarget = 1;
    cPlayerBullet& s = Shot(0, 240, 240, 60, 8);
    // A shot target that is not vulnerable is tagged with the shot's kind 8 and gets the hit
    // point, but the shot keeps all five pierces and no effects or hit flag appear.
    wall.HitByPlayerBullets();
    EXPECT_EQ(wall.touchedTag, 8);
    EXPECT_EQ(wall.hitPointX, 240.0f);
    EXPECT_EQ(s.pierceCount, 5);
    EXPECT_EQ(wall.hitThisFrame, 0);
    EXPECT_EQ(ActiveEffects(), 0);

    // High in the air nothing is tested; inactive shots never count.
    cEnemyObjectBase& flying = Target(240, 240);
    // At a height of 21 the object is skipped; at 20 it is tested again, as the next lines show.
    flying.height = 21;
    flying.HitByPlayerBullets();
    EXPECT_EQ(flying.touchedTag, 0);
    flying.height = 20;
    s.active = 0;
    flying.HitByPlayerBullets();
    EXPECT_EQ(flying.touchedTag, 0);
    s.active = 1;
    flying.HitByPlayerBullets();
    EXPECT_EQ(flying.touchedTag, 8);
    EXPECT_EQ(s.pierceCount, 4);
    // A shot beyond the pool's ring is never tested.
    Shot(g_CharacterManager.playerShots.size() - 1, 240, 240, 61);
    s.active = 0;
    flying.touchedTag = 0;
    flying.HitByPlayerBullets();
    EXPECT_EQ(flying.touchedTag, 0);
}

TEST_F(cEnemyObjectBaseDamageTest, EnemyBulletsOnlyTag)
{
    cEnemyObjectBase& lantern = Target();
    EnemyBullet& b = *g_CharacterManager.enemyBullets[3];
    b.active = 1;
    b.x = 250;
    b.y = 240;
    b.radius = 5;
    // A vulnerable object spends the bullet's single hit point, taking it to 0, while it loses
    // none of its own.
    b.hp = 1;
    b.touchTag = 6;
    lantern.HitByEnemyBullets();
    EXPECT_EQ(lantern.touchedTag, 6);
    EXPECT_EQ(lantern.hitThisFrame, 1);
    EXPECT_EQ(lantern.hitPointX, 250.0f);
    EXPECT_EQ(lantern.knockback.angle, 0x8000); // away from the bullet
    EXPECT_EQ(lantern.hp, 100.0f);
    EXPECT_EQ(b.hp, 0.0f);
    EXPECT_EQ(ActiveEffects(), 0);

    // Untagged or inactive bullets pass; an object that is not vulnerable spares the bullet.
    lantern.touchedTag = 0;
    b.touchTag = 0;
    lantern.HitByEnemyBullets();
    EXPECT_EQ(lantern.touchedTag, 0);
    b.touchTag = 6;
    b.active = 0;
    lantern.HitByEnemyBullets();
    EXPECT_EQ(lantern.touchedTag, 0);
    b.active = 1;
    b.hp = 1;
    lantern.vulnerable = 0;
    // Not vulnerable: the tag still comes through, but the bullet keeps its hit point of 1.
    lantern.HitByEnemyBullets();
    EXPECT_EQ(lantern.touchedTag, 6);
    EXPECT_EQ(b.hp, 1.0f);
}

TEST_F(cEnemyObjectBaseDamageTest, TakeDamageShakesByTheBlowAgainstWhatIsLeft)
{
    struct Case
    {
        float hp, blow;
        float amplitude;
        int frames;
    };
    // 25 of 100 leaves 75: more than a tenth and a fifth of it, with 50 or more left.
    const Case cases[] = {{100, 25, 7, 10}, {100, 10, 5, 8}, {100, 5, 4, 6}, {80, 15, 7, 10}, {60, 15, 5, 8}};
    // 25 off 100 leaves 75; 25 is more than a tenth (7.5) and a fifth (15) of that, with 75 ≥ 50,
    // which gives 7 over 10 frames. 10 off 100 tops only the tenth (9 of 90), giving 5 over 8. 5
    // tops neither, giving 4 over 6. 15 off 60 leaves 45, below 50, giving 5 over 8.
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.hp = c.hp;
        // silentHits stops the type-35 sparks, as checked after the loop, but each blow still
        // makes one damage number, type 201.
        o.silentHits = 1;
        o.TakeDamage(c.blow, false);
        EXPECT_EQ(o.hp, c.hp - c.blow);
        EXPECT_EQ(o.shake.amplitude, c.amplitude) << c.hp << " " << c.blow;
        EXPECT_EQ(o.shake.frames, c.frames) << c.hp << " " << c.blow;
        EXPECT_EQ(o.shake.angle, 0);
        EXPECT_EQ(o.hitThisFrame, 1);
    }
    EXPECT_EQ(EffectCount(201), 5); // one damage number each
    EXPECT_EQ(EffectCount(35), 0);  // silent hits make no sparks
}

TEST_F(cEnemyObjectBaseDamageTest, TheKillingBlowSetsSpeedInvincibilityAndTheCameraLock)
{
    struct Case
    {
        float hp, blow;
        int lockBefore;
        float speed;
        int invincible, lock;
    };
    // Speed ends at blow + 4 (50 gives 54, 2 gives 6). Invincibility is half the blow, 25 held to
    // 20, 15 for 30 and 2 for 4, while a blow below 3 keeps the old 7. The camera lock becomes 8
    // unless a positive count is already running.
    const Case cases[] = {
        {10, 50, 0, 54, 20, 8},  // 25 held to 20
        {10, 30, 0, 34, 15, 8},
        {1, 4, 0, 8, 2, 8},
        {1, 2, 0, 6, 7, 8},      // below 3 the timer keeps its value
        {1, 50, 30, 54, 20, 30}, // a running lock is kept
        {1, 50, -4, 54, 20, 8},
    };
    for (const Case& c : cases) {
        g_StageCamera.LockFrames = c.lockBefore;
        cEnemyObjectBase o;
        o.hp = c.hp;
        o.invincibleTimer = 7;
        o.silentHits = 1;
        o.TakeDamage(c.blow, false);
        EXPECT_EQ(o.hp, 0.0f);
        EXPECT_EQ(o.speed, c.speed) << c.blow;
        EXPECT_EQ(o.invincibleTimer, c.invincible) << c.blow;
        EXPECT_EQ(g_StageCamera.LockFrames, c.lock) << c.blow;
    }
    // A blow that leaves hit points touches neither.
    g_StageCamera.LockFrames = 0;
    cEnemyObjectBase o;
    o.hp = 100;
    o.silentHits = 1;
    o.TakeDamage(50, false);
    EXPECT_EQ(o.speed, 0.0f);
    EXPECT_EQ(g_StageCamera.LockFrames, 0);
}

TEST_F(cEnemyObjectBaseDamageTest, TakeDamageDrawsItsSparksInOrder)
{
    // The engine's generator and a std::mt19937 get the same seed; this case relies on the two
    // giving the same sequence, so each draw can be replayed in order.
    Brimel::SeedRandom(11);
    std::mt19937 g(11);
    cEnemyObjectBase o;
    o.SetPosition(200, 100);
    o.hp = 50;
    o.knockback.angle = 0x1000;
    const std::int32_t from = g_CharacterManager.effectCursor;
    o.TakeDamage(3, false);
    EXPECT_EQ(PlayedId(12), 2);

    const auto draw = [&g] { return static_cast<std::uint32_t>(g()); };
    draw(); // the sound's pick of its three players
    // u lies in 0..1, from one draw mod 100000001, so the sparks' base speed s lies between 9 and
    // 13.
    const float u = static_cast<float>(draw() % 100000001u) / 100000000.0f;
    const float s = 4.0f * u + 9.0f;
    // k is the sparks' move angle for the first round; each of the four rounds then adds 0x4000.
    int k = static_cast<int>((draw() >> 1) % 65537u);
    const std::vector<const cEffect*> effects = EffectsFrom(from);
    ASSERT_EQ(effects.size(), 13u);
    for (int round = 0; round < 4; ++round) {
        // Each round aims one spark along the knock-back heading 0x1000 at speed s and two more at
        // 1100 either side at s - 3, all set 30 px out from the centre.
        const int aims[3] = {0x1000, 0x1000 + 1100, 0x1000 - 1100};
        for (int i = 0; i < 3; ++i) {
            const cEffect& e = *effects[static_cast<std::size_t>(round * 3 + i)];
            // Each spark draws its alpha (90..200) and then its life (25..40), in that order,
            // after the three draws made before the loop.
            const int alpha = static_cast<int>((draw() >> 1) % 111u) + 90;
            const int life = static_cast<int>((draw() >> 1) & 15u) + 25;
            EXPECT_EQ(e.type, 35);
            EXPECT_FLOAT_EQ(e.speed, i == 0 ? s : s - 3.0f);
            EXPECT_EQ(e.moveAngle, static_cast<float>(k));
            EXPECT_EQ(e.alpha, alpha);
            EXPECT_EQ(e.life, life);
            EXPECT_EQ(e.cell, 1);
            EXPECT_FLOAT_EQ(e.x, 200.0f + 30.0f * Brimel::Cos16(aims[i]));
            EXPECT_FLOAT_EQ(e.y, 100.0f + 30.0f * Brimel::Sin16(aims[i]));
        }
        k += 0x4000;
    }
    // The thirteenth and last effect is the damage number, type 201, at speed 3 and x 183 for the
    // object at x 200.
    EXPECT_EQ(effects[12]->type, 201);
    EXPECT_EQ(effects[12]->speed, 3.0f);
    EXPECT_EQ(effects[12]->x, 183.0f);
    EXPECT_EQ(Brimel::RandNext(), draw()); // nothing drawn beyond
}

TEST_F(cEnemyObjectBaseDamageTest, AShotsHitSparksDrawSpreadThenSpeedForEachEffect)
{
    cPlayerBullet& shot = Shot(0, 50, 70, 90);
    shot.flightAngle = 0x7000;
    Brimel::SeedRandom(21);
    std::mt19937 g(21);
    const std::int32_t from = g_CharacterManager.effectCursor;
    SpawnHitSparks(shot);
    const std::vector<const cEffect*> effects = EffectsFrom(from);
    ASSERT_EQ(effects.size(), 14u);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const cEffect& e = *effects[i];
        // Each effect draws its spread first, d in -4000..4000 added to flightAngle, and then u
        // for its speed; the two types alternate over seven pairs.
        const int d = static_cast<int>((g() / 2) % 8001u) - 4000;
        const float u = static_cast<float>(g() % 100000001u) / 100000000.0f;
        const bool first = i % 2 == 0;
        EXPECT_EQ(e.type, first ? 1 : 2) << i;
        EXPECT_FLOAT_EQ(e.speed, first ? 12.0f + 6.0f * u : 8.0f + 5.0f * u) << i;
        EXPECT_EQ(e.moveAngle, static_cast<float>(0x7000 + d)) << i;
        EXPECT_EQ(e.x, 50.0f);
        // The sparks start at the shot's x, but 2 px below its y of 70.
        EXPECT_EQ(e.y, 72.0f);
        EXPECT_EQ(e.cell, first ? 4 : 0);
        EXPECT_EQ(e.alpha, first ? 255 : 250);
        EXPECT_EQ(e.alphaStep, first ? 0 : -5);
        EXPECT_FLOAT_EQ(e.scale, first ? 1.0f : 0.4f);
    }
    // Exactly two draws per effect, 28 in all: the engine's next draw matches the mirror's next
    // one.
    EXPECT_EQ(Brimel::RandNext(), static_cast<std::uint32_t>(g()));
    // The shot flies on.
    EXPECT_EQ(shot.active, 1);
    // Making the sparks spends no pierce and leaves the shot active.
    EXPECT_EQ(shot.pierceCount, 5);
}

TEST_F(cEnemyObjectBaseDamageTest, ADefeatPaysTheComboAndTheCoinsOnItsFirstCall)
{
    g_StageScene.ComboTimer = 1000;
    g_StageScene.ComboCount = 2;
    g_SaveData.CurrentSlot = 1;
    // 999990 + 100 is capped at 999999, while the current slot's TotalCoins still gains the full
    // 100 and slot 0 is left alone.
    g_SaveData.LiveMoney = 999'990;
    g_SaveData.TotalCoins[1] = 5;
    cEnemyObjectBase& o = Target();
    o.hp = 0;
    o.coinValue = 100;
    o.Defeat();
    EXPECT_EQ(g_StageScene.ComboTimer, 1200);
    EXPECT_EQ(g_StageScene.ComboCount, 3);
    EXPECT_EQ(g_SaveData.LiveMoney, 999'999);
    EXPECT_EQ(g_SaveData.TotalCoins[1], 105u);
    EXPECT_EQ(g_SaveData.TotalCoins[0], 0u);
    o.Defeat();
    EXPECT_EQ(g_StageScene.ComboCount, 3); // only the first call pays
    EXPECT_EQ(g_SaveData.TotalCoins[1], 105u);

    struct Case
    {
        int value, moneyBefore, moneyAfter;
        std::uint32_t totalAfter;
    };
    // A value of 0 changes nothing; -20 takes money from 10 down to 0 but leaves TotalCoins at 5;
    // 7 adds to both, giving 17 and 12.
    for (const Case c : {Case {0, 10, 10, 5}, Case {-20, 10, 0, 5}, Case {7, 10, 17, 12}}) {
        g_StageScene.ComboTimer = 100;
        g_SaveData.LiveMoney = c.moneyBefore;
        g_SaveData.TotalCoins[1] = 5;
        cEnemyObjectBase& p = Target();
        p.hp = 0;
        p.coinValue = c.value;
        p.Defeat();
        EXPECT_EQ(g_SaveData.LiveMoney, c.moneyAfter) << c.value;
        EXPECT_EQ(g_SaveData.TotalCoins[1], c.totalAfter) << c.value;
        EXPECT_EQ(g_StageScene.ComboTimer, 400);
    }
}

TEST_F(cEnemyObjectBaseDamageTest, ADefeatFarOutsideTheViewIsSilentButStillPays)
{
    cEnemyObjectBase& o = Target(480 + 120 + 17, 240); // box 601..633: outside by more than 120
    o.hp = 0;
    o.defeatSound = 0;
    o.Defeat();
    EXPECT_EQ(PlayedId(11), 0);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(o.holdTimer, 0);
    EXPECT_EQ(g_StageScene.HitStopTimer, 0);
    EXPECT_EQ(g_StageScene.ComboCount, 1);
    // Even unseen, the defeat adds to the combo and to the money.
    EXPECT_EQ(g_SaveData.LiveMoney, 1);

    // Just inside the widened view it is heard and bursts.
    cEnemyObjectBase& near = Target(480 + 120 + 15, 240);
    near.hp = 0;
    near.Defeat();
    EXPECT_EQ(PlayedId(11), 5);
    EXPECT_EQ(EffectCount(127), 6);
    EXPECT_EQ(EffectCount(40), 6);
    EXPECT_EQ(EffectCount(71), 1);
}

TEST_F(cEnemyObjectBaseDamageTest, ANearDefeatHoldsTheObjectAndStopsThePlayLonger)
{
    struct Case
    {
        float distance;
        int hold, hitStop;
    };
    // Hold and hit-stop shrink with the distance to character 0: 5 and 7 at 0, 2 and 3 at 150, 1
    // and 1 at 600, and none at 999.
    for (const Case c : {Case {0, 5, 7}, Case {150, 2, 3}, Case {600, 1, 1}, Case {999, 0, 0}}) {
        AtDistance& o = Add<AtDistance>(240, 240);
        o.vulnerable = 1;
        o.hp = 0;
        o.distance = c.distance;
        g_StageScene.HitStopTimer = 0;
        o.Defeat();
        EXPECT_EQ(o.holdTimer, c.hold) << c.distance;
        EXPECT_EQ(g_StageScene.HitStopTimer, c.hitStop) << c.distance;
    }
}

TEST_F(cEnemyObjectBaseDamageTest, ADefeatLingersAFrameAndIsRemovedOnItsThirdCall)
{
    LoadSoundPlayers({eSePlayer::CrystalBreak});
    struct Case
    {
        int defeatSound;
        int noShards;
        std::uint8_t noBurst;
        int shards127, rings, bursts, sound11;
        std::vector<std::string> played;
    };
    // Per case: six-round bursts on the first call (127 and 40 each six, one 71), six shards
    // (127) and ten 3 and twenty-four 0 on the third; type 6 rings by the defeat sound.
    const Case cases[] = {
        {0, 0, 0, 12, 0, 1, 5, {}},
        {0, 1, 0, 6, 0, 1, 5, {}},
        {0, 0, 1, 6, 0, 0, 5, {}},
        {1, 0, 0, 12, 1, 1, 0, {}},
        {2, 0, 0, 12, 2, 1, 0, {}},
        {3, 0, 0, 12, 2, 1, 0, {"SE/crystalbreak.wav"}},
    };
    for (const Case& c : cases) {
        // The trace packs the case as three digits: defeat sound, no-shards flag and no-burst
        // flag.
        SCOPED_TRACE(c.defeatSound * 100 + c.noShards * 10 + c.noBurst);
        g_CharacterManager.ClearEffects();
        cSEManager::CoolDown.fill(0);
        TakePlayed();
        cEnemyObjectBase& o = Target();
        o.hp = 0;
        o.defeatSound = c.defeatSound;
        o.noShards = c.noShards;
        o.noDefeatBurst = c.noBurst;
        // These are set so the first call can be seen clearing them: a lingering object neither
        // charges nor blocks, and its frame count starts over at 0.
        o.charging = 1;
        o.blockKind = 2;
        o.frameCounter = 30;
        // At 0 hit points PostUpdate runs the defeat: the first call makes the bursts, the second
        // only lingers, and the third adds the shards and removes the object, leaving defeatFrames
        // at 3.
        o.PostUpdate();
        EXPECT_EQ(o.removed, 0);
        EXPECT_EQ(o.charging, 0);
        EXPECT_EQ(o.blockKind, 0);
        EXPECT_EQ(o.frameCounter, 0);
        EXPECT_EQ(o.wellInView, 0);
        o.PostUpdate();
        EXPECT_EQ(o.removed, 0);
        o.PostUpdate();
        EXPECT_EQ(o.removed, 1);
        EXPECT_EQ(o.defeatFrames, 3);
        EXPECT_EQ(EffectCount(127), c.shards127);
        EXPECT_EQ(EffectCount(6), c.rings);
        EXPECT_EQ(EffectCount(71), c.bursts);
        EXPECT_EQ(EffectCount(3), 10);
        EXPECT_EQ(EffectCount(0), 24);
        EXPECT_EQ(PlayedId(11), c.sound11);
        EXPECT_EQ(TakePlayed(), c.played);
    }
    // A persistent object keeps counting its frames through a defeat.
    cEnemyObjectBase& kept = Target();
    // With persistent set, Defeat leaves frameCounter at 30 instead of zeroing it.
    kept.persistent = 1;
    kept.frameCounter = 30;
    kept.Defeat();
    EXPECT_EQ(kept.frameCounter, 30);
}

TEST_F(cEnemyObjectBaseDamageTest, AFallingDefeatDropsStillHitAndEndsOnItsThirdCall)
{
    for (const int noShards : {0, 1}) {
        g_CharacterManager.ClearEffects();
        cSEManager::CoolDown.fill(0);
        g_StageScene.HitStopTimer = 0;
        cEnemyObjectBase& o = Target();
        o.hp = 0;
        // Style 1 is the falling defeat: on its first call it halts the speed, starts the fall and
        // makes its own effects and sound.
        o.defeatStyle = 1;
        o.noShards = noShards;
        o.speed = 3;
        o.PostUpdate();
        EXPECT_EQ(o.holdTimer, 5);
        EXPECT_EQ(g_StageScene.HitStopTimer, 8);
        EXPECT_EQ(PlayedId(60), 10);
        EXPECT_EQ(EffectCount(77), 6);
        EXPECT_EQ(EffectCount(127), 24);
        EXPECT_EQ(EffectCount(64), 1);
        EXPECT_EQ(EffectCount(72), 1);
        EXPECT_EQ(o.speed, 0.0f);
        // fallSpeed grows by 0.2 per call: 0.2 after the first call and 0.6 after the third.
        EXPECT_FLOAT_EQ(o.fallSpeed, 0.2f);
        o.PostUpdate();
        o.PostUpdate();
        EXPECT_EQ(o.removed, 1);
        EXPECT_EQ(EffectCount(127), noShards ? 24 : 30);
        EXPECT_EQ(EffectCount(123), noShards ? 0 : 1);
        EXPECT_EQ(EffectCount(56), noShards ? 1 : 0);
        EXPECT_EQ(EffectCount(3), 10);
        EXPECT_FLOAT_EQ(o.fallSpeed, 0.6f);
    }
    // It still takes shots while it falls, and lands on what it falls onto.
    cEnemyObjectBase& o = Target(176, 140);
    o.hp = 0;
    o.defeatStyle = 1;
    o.holdTimer = 1; // keeps the requested position uncommitted
    Chip(5, 5);
    o.nextY = 150;
    Shot(0, 176, 140, 70);
    o.PostUpdate();
    // 1 is the kind a Shot gets when none is given, so the falling object was still hit.
    EXPECT_EQ(o.touchedTag, 1);
    EXPECT_EQ(o.onGround, 1);
    // It landed: 144 is the block's top, 160, less the half size of 16.
    EXPECT_EQ(o.nextY, 144.0f);
}

TEST_F(cEnemyObjectBaseDamageTest, ADefeatWithDropsScattersCoinsAndObjectsAndEndsAfter240Calls)
{
    cEnemyObjectBase& o = Target();
    o.hp = 0;
    o.defeatStyle = 2;
    // The first three counts scatter coins of param 0, 1 and 2 (two, one and one, read back as {0,
    // 0, 1, 2}); the last three name object drops, and of those only the third, kind 15, is made,
    // twice.
    o.dropCounts = {2, 1, 1, 1, 1, 2};
    const std::size_t objectsBefore = g_CharacterManager.objects.size();
    o.PostUpdate();
    EXPECT_EQ(o.holdTimer, 5);
    EXPECT_EQ(g_StageScene.HitStopTimer, 9);
    EXPECT_EQ(EffectCount(72), 0);
    std::vector<int> values;
    for (const auto& coin : g_CharacterManager.coins)
        if (coin->active) {
            values.push_back(coin->param);
            EXPECT_EQ(coin->y, 240.0f - 34.0f);
            EXPECT_EQ(coin->direction, -6.0f);
            EXPECT_GE(coin->speed, -1.0f);
            EXPECT_LE(coin->speed, 1.0f);
        }
    EXPECT_EQ(values, (std::vector<int> {0, 0, 1, 2}));
    // Kinds 430 and 431 make nothing; kind 15 is made twice, 34 px above, at speed -4.
    ASSERT_EQ(g_CharacterManager.objects.size(), objectsBefore + 2);
    for (std::size_t i = objectsBefore; i < objectsBefore + 2; ++i) {
        const cEnemyObjectBase& drop = *g_CharacterManager.objects[i];
        EXPECT_EQ(drop.x, 240.0f);
        EXPECT_EQ(drop.y, 206.0f);
        EXPECT_EQ(drop.speed, -4.0f);
    }
    // On calls 2..241 the object is still there and its red reads 150 on every tenth call; it is
    // removed at the end of call 241, so defeatFrames reads 241.
    for (int call = 2; call <= 241; ++call) {
        EXPECT_EQ(o.removed, 0) << call;
        o.PostUpdate();
        if (call % 10 == 0) {
            EXPECT_EQ(o.red, 150) << call;
        }
    }
    EXPECT_EQ(o.removed, 1);
    EXPECT_EQ(o.defeatFrames, 241);
    EXPECT_EQ(EffectCount(56), 1);
    EXPECT_EQ(g_CharacterManager.objects.size(), objectsBefore + 2); // drops only once
    EXPECT_EQ(g_StageScene.ComboCount, 0);                           // this defeat pays nothing
}

// Counts Respawner's Action calls, to show exactly when the manager runs it again.
int g_RespawnActions = 0;

class Respawner : public cEnemyObjectBase
{
public:
    void Action() override { ++g_RespawnActions; }
};

TEST_F(cEnemyObjectBaseDamageTest, ADefeatAndRespawnComesBackAfter420Frames)
{
    g_RespawnActions = 0;
    Respawner& o = Add<Respawner>(100, 100);
    o.vulnerable = 1;
    o.hp = 0;
    o.maxHp = 7;
    // With gate set, PostUpdate at 0 hit points respawns the object instead of removing it: hit
    // points, speed and param go back to their max and initial values.
    o.gate = 1;
    o.frameCounter = 5;
    o.initialSpeed = 2;
    o.initialParam = 9;
    o.param = 1;
    o.nextX = 130; // the spawn point stays where it was placed
    o.PostUpdate();
    EXPECT_EQ(o.hp, 7.0f);
    // The wait starts at -420; the manager's update counts it up by one each frame.
    EXPECT_EQ(o.frameCounter, -420);
    EXPECT_EQ(o.x, 100.0f);
    EXPECT_EQ(o.speed, 2.0f);
    EXPECT_EQ(o.param, 9);
    EXPECT_EQ(EffectCount(71), 1); // it was running: the burst
    EXPECT_EQ(o.removed, 0);

    // The manager counts it back up, announces it at -60 and runs it again from 1.
    int announcedAt = 0;
    // 421 frames take the counter from -420 to 1; the announcement, type 104, first appears on
    // frame 360, when the counter is at -60, and Action runs once, on reaching 1.
    for (int frame = 1; frame <= 421; ++frame) {
        g_CharacterManager.Update();
        g_CharacterManager.PreMoveObjects();
        if (announcedAt == 0 && EffectCount(104) == 1)
            announcedAt = frame;
    }
    EXPECT_EQ(announcedAt, 360);
    EXPECT_EQ(o.frameCounter, 1);
    EXPECT_EQ(g_RespawnActions, 1);

    // Frozen by an ice shot it shatters and leaves an ice bullet; waiting, it makes no burst.
    g_CharacterManager.ClearEffects();
    // A counter of -3 means it is still waiting, so no burst; touchedTag 5 is the ice shot, so the
    // object shatters into six type-109 shards and leaves one new object at its x of 100.
    o.frameCounter = -3;
    o.touchedTag = 5;
    const std::size_t objectsBefore = g_CharacterManager.objects.size();
    o.DefeatAndRespawn();
    EXPECT_EQ(EffectCount(109), 6);
    EXPECT_EQ(EffectCount(71), 0);
    ASSERT_EQ(g_CharacterManager.objects.size(), objectsBefore + 1);
    EXPECT_EQ(g_CharacterManager.objects.back()->x, 100.0f);
}

} // namespace
