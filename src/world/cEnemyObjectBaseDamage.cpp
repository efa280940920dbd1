// The map object hurt and defeated: shots and enemy bullets that touch it, knock-back, damage
// with its sparks and shake, and the defeat styles with their rewards, bursts and drops.
#include "world/cEnemyObjectBase.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"
#include "world/EnemyObjectBaseHelpers.hpp"
#include "world/StagePlay.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using enemy_base::WrapAdd;
using enemy_base::BoxNearView;

// Kind ids, sounds and counts the base behaviours use.
constexpr std::int32_t kIceBulletKind = 421;      // left behind by an object frozen by an ice shot
constexpr std::int32_t kIceShotKind = 5;          // shot kind of the ice shot
constexpr std::int32_t kSlideSparkShotKind = 2;   // sprays along the heroine's slide; guardA; knocks a coin out
constexpr std::array<int, 3> kDropObjectKinds {430, 431, 15};
constexpr std::int32_t kDropDefeatFrames = 240;   // DefeatWithDrops lingers this many calls
constexpr std::int32_t kRespawnFrames = -420;     // frameCounter counts up from here to the return
constexpr std::int32_t kRecentHitFrames = 40;     // how long a shot is remembered
constexpr std::int32_t kDefeatCameraLockFrames = 8;
constexpr SoundEffectId kGuardSound = 4;
constexpr SoundEffectId kDefeatSound = 11;
constexpr SoundEffectId kHitSound = 12;
constexpr SoundEffectId kFallingDefeatSound = 60;
constexpr SoundEffectId kSlideSparkHitSound = 75;

// The effects' random draws: the engine's shapes, and an angle anywhere on the turn.
using Brimel::RandBelow;
using Brimel::RandFraction;
using Brimel::RandMasked;
int AnyAngle() { return RandBelow(65537); }

// The point `distance` px from (x, y) along a 16-bit angle.
float AlongX(float x, float distance, int a) { return x + distance * Brimel::Cos16(a); }
float AlongY(float y, float distance, int a) { return y + distance * Brimel::Sin16(a); }

// The spread of a spark around a shot's flight angle.
int ShotSparkSpread() { return RandBelow(8001u) - 4000; }

// ---- Damage ---------------------------------------------------------------------------------

// Rounds of type-35 sparks 30 px from (ox, oy): one along `aim`, and with `sides` two more 1100
// units either side of it, slower by 3; `turn` advances a quarter turn each round.
void CrossSparks(float ox, float oy, int aim, float speed, int turn, int rounds, bool sides)
{
    for (int round = 0; round < rounds; ++round) {
        const int alpha = RandBelow(111) + 90;
        const int life = RandMasked(15) + 25;
        g_CharacterManager.CreateEffect({.x = AlongX(ox, 30.0f, aim), .y = AlongY(oy, 30.0f, aim),
                                         .kind = EffectKind::kStreak, .speed = speed, .angle = turn, .cell = 1,
                                         .alpha = alpha, .life = life});
        if (sides)
            for (const int side : {1100, -1100}) {
                const int a = WrapAdd(aim, side);
                const int sideAlpha = RandBelow(111) + 90;
                const int sideLife = RandMasked(15) + 25;
                g_CharacterManager.CreateEffect({.x = AlongX(ox, 30.0f, a), .y = AlongY(oy, 30.0f, a),
                                                 .kind = EffectKind::kStreak, .speed = speed - 3.0f, .angle = turn,
                                                 .cell = 1, .alpha = sideAlpha, .life = sideLife});
            }
        turn = WrapAdd(turn, 0x4000);
    }
}

enum class SparkDraw
{
    Below, // r(range) + base
    Masked // b(range) + base
};
enum class SparkAim
{
    Knockback, // the object's knock-back heading
    Slide,     // the heroine's slide direction
    Anywhere,  // no base: the spread is the whole turn
    Flight     // the shot's flight angle
};

// One spray of a shot hit: n + extraCount effects of `kind`, each at the shot.
struct SprayRow
{
    int extraCount;
    EffectKind kind;
    SparkDraw speedDraw;
    std::uint32_t speedRange;
    int speedBase;
    SparkAim aim;
    std::uint32_t aimSpread; // angle = aim + r(aimSpread) + aimOffset
    int aimOffset;
    int cell;
    int alpha;
    float alphaStep;
    float scale;
    int life;
};

// extra | kind | speed | aim, spread, offset | cell | alpha, step | scale | life
constexpr std::array<SprayRow, 5> kSlideSparkSprays {{
    {0, EffectKind::kParticle, SparkDraw::Below, 13, 8, SparkAim::Knockback, 16001, 24768, 0, 255, 0.0f, 1.0f, 0},
    {2, EffectKind::kParticle, SparkDraw::Below, 9, 9, SparkAim::Slide, 12001, -6000, 2, 230, 0.0f, 0.5f, 80},
    {2, EffectKind::kParticle, SparkDraw::Below, 13, 24, SparkAim::Slide, 10001, -5000, 8, 230, -1.0f, 1.0f, 80},
    {0, EffectKind::kSpark, SparkDraw::Masked, 15, 9, SparkAim::Slide, 6001, -3000, 0, 255, 0.0f, 1.0f, 0},
    {1, EffectKind::kParticle, SparkDraw::Below, 21, 35, SparkAim::Slide, 6001, -3000, 4, 230, 0.0f, 2.0f, 80},
}};
constexpr std::array<SprayRow, 5> kOtherShotSprays {{
    {0, EffectKind::kParticle, SparkDraw::Below, 13, 8, SparkAim::Knockback, 16001, 24768, 0, 255, 0.0f, 1.0f, 0},
    {2, EffectKind::kParticle, SparkDraw::Below, 9, 9, SparkAim::Anywhere, 65537, 0, 2, 230, 0.0f, 0.5f, 80},
    {2, EffectKind::kParticle, SparkDraw::Below, 13, 24, SparkAim::Anywhere, 65537, 0, 8, 230, -1.0f, 1.0f, 80},
    {0, EffectKind::kSpark, SparkDraw::Masked, 15, 9, SparkAim::Flight, 8001, -4000, 0, 255, 0.0f, 1.0f, 0},
    {1, EffectKind::kParticle, SparkDraw::Below, 21, 35, SparkAim::Flight, 8001, -4000, 4, 230, 0.0f, 2.0f, 80},
}};

void SprayShotSparks(const cEnemyObjectBase& o, const cPlayerBullet& shot, int n)
{
    const auto& rows = shot.kind == kSlideSparkShotKind ? kSlideSparkSprays : kOtherShotSprays;
    for (const SprayRow& row : rows) {
        int base = 0;
        switch (row.aim) {
        case SparkAim::Knockback:
            base = o.knockback.angle;
            break;
        case SparkAim::Slide:
            base = cPlayerObj.slideDirection;
            break;
        case SparkAim::Anywhere:
            break;
        case SparkAim::Flight:
            base = shot.flightAngle;
            break;
        }
        for (int i = 0; i < n + row.extraCount; ++i) {
            const int draw = row.speedDraw == SparkDraw::Below ? RandBelow(row.speedRange) : RandMasked(row.speedRange);
            const float speed = static_cast<float>(draw + row.speedBase);
            const int a = WrapAdd(WrapAdd(base, RandBelow(row.aimSpread)), row.aimOffset);
            g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y, .kind = row.kind, .speed = speed, .angle = a,
                                             .cell = row.cell, .alpha = row.alpha, .alphaStep = row.alphaStep,
                                             .scale = row.scale, .life = row.life});
        }
    }
}

void TakeShotKnockback(cEnemyObjectBase& o, const cPlayerBullet& shot)
{
    // Heavier objects fly less far and for fewer frames; a running knock-back adds up.
    const float m = std::max<float>(1.0f, o.mass);
    float k = shot.knockbackPower / m;
    if (o.knockback.speed > 0.0f)
        k = k * 0.5f + o.knockback.speed;
    o.knockback.speed = k;
    std::int32_t f = shot.knockbackFrames;
    if (o.knockback.frames > 0)
        f = f / 3 + o.knockback.frames;
    if (f >= 2 && m >= 3.0f)
        --f;
    if (f >= 2 && m >= 6.0f)
        --f;
    o.knockback.frames = f;
    o.knockback.angle = shot.knockbackAngleOverride >= 0.0f ? Brimel::SaturatingFloatToInt(shot.knockbackAngleOverride)
                                                            : Brimel::Atan2Float(o.x - shot.x, o.y - shot.y);
}

// The marker some shot kinds leave beyond the object, along its knock-back.
struct MarkerRow
{
    int shotKind;
    EffectKind kind;
    float speed;
    float distance;
    int subtype;
};
constexpr std::array<MarkerRow, 4> kShotMarkers {{
    {6, EffectKind::kFlipBook11, 1.0f, 60.0f, 11},
    {4, EffectKind::kFlipBook11, 1.0f, 90.0f, 12},
    {5, EffectKind::kFlipBook15, 9.0f, 60.0f, 11},
    {3, EffectKind::kFlipBook15, 9.0f, 90.0f, 13},
}};

void ShotMarker(const cEnemyObjectBase& o, const cPlayerBullet& shot)
{
    for (const MarkerRow& row : kShotMarkers)
        if (row.shotKind == shot.kind) {
            const int q = WrapAdd(o.knockback.angle, RandBelow(4001) - 2000);
            g_CharacterManager.CreateEffect({.x = AlongX(shot.x, row.distance, o.knockback.angle),
                                             .y = AlongY(shot.y, row.distance, o.knockback.angle),
                                             .kind = row.kind, .speed = row.speed, .angle = q, .alpha = 250,
                                             .scale = 0.8f, .subtype = row.subtype});
        }
}

// Rounds of type-35 sparks fanning out from a slide hit: a middle spark along h and two from
// either side of it (guarded: two rounds, the side sparks a third and two thirds of a turn on).
void SlideFan(const cPlayerBullet& shot, int h, int rounds, bool guarded)
{
    for (int j = 0; j < rounds; ++j) {
        const float middleSpeed = guarded ? 17.0f : RandFraction() + 24.0f;
        const int middleAlpha = RandBelow(91) + 50;
        const int middleLife = RandMasked(15) + 25;
        g_CharacterManager.CreateEffect({.x = AlongX(shot.x, 30.0f, h), .y = AlongY(shot.y, 30.0f, h),
                                         .kind = EffectKind::kStreak, .speed = middleSpeed, .angle = h,
                                         .alpha = middleAlpha, .life = middleLife});
        const int leftAngle = guarded ? WrapAdd(h, j == 0 ? 21845 : 43690) : WrapAdd(h, -2000 * j);
        const int rightAngle = guarded ? leftAngle : WrapAdd(h, 2000 * j);
        const std::array<std::pair<int, int>, 2> sides {
            {{WrapAdd(h, 1200), leftAngle}, {WrapAdd(h, -1200), rightAngle}}};
        for (const auto& [place, heading] : sides) {
            const float speed = 2.0f * RandFraction() + 13.0f;
            const int alpha = RandBelow(91) + 50;
            const int life = RandMasked(15) + 25;
            g_CharacterManager.CreateEffect({.x = AlongX(shot.x, 30.0f, place), .y = AlongY(shot.y, 30.0f, place),
                                             .kind = EffectKind::kStreak, .speed = speed, .angle = heading,
                                             .alpha = alpha, .life = life});
        }
    }
}

void FullHitSparks(const cEnemyObjectBase& o, const cPlayerBullet& shot)
{
    if (shot.kind == kSlideSparkShotKind) {
        const int a = cPlayerObj.slideDirection;
        const int flash = WrapAdd(a, RandBelow(4001) - 2000);
        g_CharacterManager.CreateEffect({.x = AlongX(shot.x, 140.0f, a), .y = AlongY(shot.y, 140.0f, a),
                                         .kind = EffectKind::kFlipBook11, .speed = 1.0f, .angle = flash,
                                         .alpha = 250 - 20 * o.recentHitCursor, .scale = 1.6f, .scaleStep = -0.1f,
                                         .subtype = 12});
        SlideFan(shot, WrapAdd(a, RandBelow(601) - 300), 3, false);
        return;
    }
    const float speed = 4.0f * RandFraction() + 9.0f;
    const int turn = AnyAngle();
    CrossSparks(shot.x, shot.y, o.knockback.angle, speed, turn, 4, true);
}

void GuardedSparks(const cEnemyObjectBase& o, const cPlayerBullet& shot)
{
    if (shot.kind == kSlideSparkShotKind) {
        const int flash = WrapAdd(o.knockback.angle, RandBelow(4001) - 2000);
        g_CharacterManager.CreateEffect({.x = AlongX(shot.x, 90.0f, o.knockback.angle),
                                         .y = AlongY(shot.y, 90.0f, o.knockback.angle), .kind = EffectKind::kFlipBook11,
                                         .speed = 1.0f, .angle = flash, .alpha = 250 - 20 * o.recentHitCursor,
                                         .scale = 0.4f, .subtype = 12});
        SlideFan(shot, AnyAngle(), 2, true);
        return;
    }
    const float speed = 4.0f * RandFraction() + 9.0f;
    const int turn = AnyAngle();
    CrossSparks(shot.x, shot.y, o.knockback.angle, speed, turn, 2, false);
}

// ---- Defeat ---------------------------------------------------------------------------------

// Adds a defeated object's worth to the purse of the attempt (held at the cap) and, uncapped,
// to the coins the current slot has earned.
void PayDefeatReward(std::int32_t value)
{
    SaveData& save = g_SaveData;
    const std::int64_t purse = static_cast<std::int64_t>(save.LiveMoney) + value;
    if (value > 0) {
        const int slot = save.CurrentSlot >= 0 && save.CurrentSlot < 3 ? save.CurrentSlot : 0;
        std::uint32_t& total = save.TotalCoins[static_cast<std::size_t>(slot)];
        total = static_cast<std::uint32_t>(total + static_cast<std::uint32_t>(value));
    }
    save.LiveMoney = static_cast<int>(std::clamp<std::int64_t>(purse, 0, SaveData::kMoneyCap));
}

void PlayDefeatSound(std::int32_t sound)
{
    switch (sound) {
    case 0:
        cSEManager::Play(kDefeatSound);
        break;
    case 1:
    case 2:
        // These objects' own defeat player is never loaded, so nothing is heard.
        cSEManager::Player(eSePlayer::None).Play();
        break;
    case 3:
        cSEManager::Player(eSePlayer::CrystalBreak).Play();
        break;
    default:
        break;
    }
}

// The burst of a defeat: six rounds of a spark and a flash, then the blast.
void DefeatBurst(float px, float py)
{
    for (int round = 0; round < 6; ++round) {
        const int sparkSpeed = RandMasked(3) + 3;
        const int sparkAngle = AnyAngle();
        g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kChip,
                                         .speed = static_cast<float>(sparkSpeed), .angle = sparkAngle, .cell = 1,
                                         .alpha = 240, .alphaStep = -17.0f, .scale = 1.5f});
        const int flashSpeed = RandBelow(6) + 13;
        const int flashAngle = AnyAngle();
        g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kTurner,
                                         .speed = static_cast<float>(flashSpeed), .angle = flashAngle, .cell = 2,
                                         .alpha = 240, .alphaStep = -25.0f});
    }
    g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kNarrowRing});
}

void DefeatRing(float px, float py)
{
    g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kPuff, .angle = AnyAngle(), .cell = 1,
                                     .alpha = 120, .alphaStep = -2.0f, .scale = 0.1f, .scaleStep = 0.1f, .life = 25});
}

void ShardRing(float px, float py)
{
    for (int i = 0; i < 6; ++i) {
        const int speed = RandMasked(7) + 12;
        const int a = AnyAngle();
        g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kChip,
                                         .speed = static_cast<float>(speed), .angle = a, .cell = 1, .alpha = 240,
                                         .alphaStep = -25.0f});
    }
}

// The last of a defeated object: dust and scattered fragments.
void ShardSpray(float px, float py)
{
    for (int i = 0; i < 10; ++i) {
        const float speed = 15.0f * RandFraction() + 10.0f;
        const int a = AnyAngle();
        g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kTumbler, .speed = speed, .angle = a,
                                         .alpha = 200, .alphaStep = -2.0f, .scale = 0.3f, .scaleStep = -0.004f,
                                         .life = 30});
    }
    for (int i = 0; i < 24; ++i) {
        const float speed = 13.0f * RandFraction() + 27.0f;
        const int a = AnyAngle();
        g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kNone, .speed = speed, .angle = a,
                                         .cell = 4, .alpha = 210, .alphaStep = -2.0f, .life = 80, .subtype = 8});
    }
}

void FallingDefeatSoundAndBurst(const cEnemyObjectBase& o)
{
    if (o.defeatSound == 3)
        cSEManager::Player(eSePlayer::CrystalBreak).Play();
    else
        cSEManager::Play(kFallingDefeatSound);
    if (o.noDefeatBurst)
        return;
    for (int i = 0; i < 6; ++i) {
        const int speed = RandBelow(5) + 5;
        const int a = AnyAngle();
        g_CharacterManager.CreateEffect({.x = o.nextX, .y = o.nextY, .kind = EffectKind::kInert77,
                                         .speed = static_cast<float>(speed), .angle = a});
    }
    for (int i = 0; i < 24; ++i) {
        const float speed = 13.0f * RandFraction() + 15.0f;
        const int a = AnyAngle();
        const int cell = RandMasked(3);
        g_CharacterManager.CreateEffect({.x = o.nextX, .y = o.nextY, .kind = EffectKind::kChip, .speed = speed,
                                         .angle = a, .cell = cell, .alpha = 200, .alphaStep = -4.0f});
    }
    g_CharacterManager.CreateEffect({.x = o.nextX, .y = o.nextY, .kind = EffectKind::kInert64, .speed = o.radius * 0.5f,
                                     .cell = 10});
}

// A defeated body falling through the stage still lands on chips: every chip that blocks or
// carries a mark is tested, or with `sidewaysOnly` only those within 5 px of the box sideways.
// The caller has just refreshed the box.
void CollideFallingWithChips(cEnemyObjectBase& o, bool sidewaysOnly)
{
    CharacterManager& manager = g_CharacterManager;
    const auto& chips = manager.chips;
    const auto tested = [&](const cMapHitObjectBase& c) {
        return (c.kind > 0 || c.markA > 0 || c.markB > 0)
            && (!sidewaysOnly || (o.boxLeft <= c.right + 5.0f && c.left <= o.boxRight + 5.0f));
    };
    const auto test = [&](const cMapHitObjectBase& c) {
        o.CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                      static_cast<std::uint8_t>(c.markB), 0.0f);
        o.UpdateHitBox();
    };
    if (!manager.broadPhase) {
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (tested(*chips[i]))
                test(*chips[i]);
        return;
    }

    // With the box fresh, the test of a chip it does not overlap only clears landedThisTest and
    // refreshes the box to the same values. So only the overlapped chips are tested, in list
    // order, the grid asked again for those further down whenever a test moved the box.
    std::vector<std::int32_t> near;
    std::int32_t last = -1;
    std::size_t next = 0;
    bool ask = true;
    for (;;) {
        if (ask) {
            manager.chipGrid.Query(o.boxTop, o.boxBottom, o.boxLeft, o.boxRight, near);
            next = static_cast<std::size_t>(std::upper_bound(near.begin(), near.end(), last) - near.begin());
            ask = false;
        }
        if (next == near.size())
            break;
        const std::int32_t i = near[next++];
        const cMapHitObjectBase& c = *chips[static_cast<std::size_t>(i)];
        if (!tested(c) || !(c.right > o.boxLeft && o.boxRight > c.left && c.bottom > o.boxTop && o.boxBottom > c.top))
            continue;
        const float top = o.boxTop;
        const float bottom = o.boxBottom;
        const float left = o.boxLeft;
        const float right = o.boxRight;
        test(c);
        last = i;
        ask = top != o.boxTop || bottom != o.boxBottom || left != o.boxLeft || right != o.boxRight;
    }

    // The box moves no more: a chip after the last one tested that the full pass would test
    // clears the flag.
    std::int32_t lastTested = -1;
    if (sidewaysOnly) {
        constexpr float kFar = 3.0e38f;
        const float slack = 1.0f + (std::fabs(o.boxLeft) + std::fabs(o.boxRight)) * 1.0e-5f;
        manager.chipGrid.Query(-kFar, kFar, o.boxLeft - 5.0f - slack, o.boxRight + 5.0f + slack, near);
        for (auto at = near.rbegin(); at != near.rend() && *at > last; ++at)
            if (tested(*chips[static_cast<std::size_t>(*at)])) {
                lastTested = *at;
                break;
            }
    } else {
        for (std::size_t i = chips.size(); i > static_cast<std::size_t>(last + 1); --i)
            if (tested(*chips[i - 1])) {
                lastTested = static_cast<std::int32_t>(i - 1);
                break;
            }
    }
    if (lastTested > last)
        o.landedThisTest = 0;
}

} // namespace

void cEnemyObjectBase::KnockbackStep()
{
    if (knockback.frames >= 1) {
        --knockback.frames;
        if (knockback.decay > 0.0f) {
            knockback.speed -= knockback.decay;
            if (knockback.speed <= 0.0f)
                knockback.speed = 0.0f;
            else if (knockback.speed >= 20.0f)
                knockback.speed = 20.0f;
        }
        nextX += knockback.speed * Brimel::Cos16(knockback.angle);
        nextY += knockback.speed * Brimel::Sin16(knockback.angle);
    } else {
        ramming = 0;
        knockback.speed = 0.0f;
    }
    UpdateHitBox();
}

void cEnemyObjectBase::Defeat()
{
    const std::int32_t callsBefore = defeatFrames;
    ++defeatFrames;
    charging = 0;
    SetBlockKind(0);
    if (!persistent)
        frameCounter = 0;
    wellInView = 0;

    if (callsBefore == 0) {
        g_StagePlay.ComboCount += 1;
        g_StagePlay.ComboTimer = std::min(g_StagePlay.ComboTimer + 300, 1200);
        PayDefeatReward(coinValue);
        // A near defeat freezes the play longer; one far outside the view not at all.
        const float e = DistanceToCharacter(0) / 150.0f + 1.0f;
        holdTimer = Brimel::SaturatingFloatToInt(5.0f / e);
        g_StagePlay.HitStopTimer = Brimel::SaturatingFloatToInt(7.0f / e);
        fallSpeed = 0.0f;
        if (BoxNearView(*this, 120.0f)) {
            PlayDefeatSound(defeatSound);
            if (!noDefeatBurst)
                DefeatBurst(nextX, nextY);
        }
        if (defeatSound >= 1)
            DefeatRing(nextX, nextY);
    }

    if (defeatFrames > 2) {
        if (!noShards)
            ShardRing(nextX, nextY);
        ShardSpray(x, y);
        if (defeatSound >= 2)
            DefeatRing(nextX, nextY);
        removed = 1;
    }
}

void cEnemyObjectBase::DefeatAndRespawn()
{
    if (touchedTag == kIceShotKind) {
        // Frozen by an ice shot: it shatters into a ring and leaves an ice bullet behind.
        for (int k = 0; k < 6; ++k)
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kSplash, .speed = 3.0f,
                                             .angle = 0xC000 + 10922 * k});
        g_CharacterManager.CreateObject(ObjectRequest {.kind = kIceBulletKind, .x = x, .y = y});
    }
    if (frameCounter > 0)
        DefeatBurst(nextX, nextY);
    hp = maxHp;
    frameCounter = kRespawnFrames;
    SetPosition(spawnX, spawnY);
    speed = initialSpeed;
    param = initialParam;
}

void cEnemyObjectBase::DefeatFalling()
{
    ++defeatFrames;
    charging = 0;
    SetBlockKind(0);
    frameCounter = 0;

    if (defeatFrames == 1) {
        holdTimer = 5;
        g_StagePlay.HitStopTimer = 8;
        FallingDefeatSoundAndBurst(*this);
        g_CharacterManager.CreateEffect({.x = nextX, .y = nextY, .kind = EffectKind::kWideRing});
    }
    if (defeatFrames > 2) {
        if (noShards == 0) {
            ShardRing(nextX, nextY);
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kInert123, .cell = 3, .alpha = 100,
                                             .alphaStep = -5.0f, .scale = 0.1f, .scaleStep = 0.05f});
        } else if (noShards == 1) {
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kPulse, .alpha = 0});
        }
        ShardSpray(x, y);
        removed = 1;
    }

    speed = 0.0f;
    if (!onGround)
        fallSpeed += 0.2f;
    UpdateHitBox();
    CollideFallingWithChips(*this, false);
    HitByPlayerBullets();
}

void cEnemyObjectBase::DefeatWithDrops()
{
    ++defeatFrames;
    charging = 0;
    SetBlockKind(0);
    frameCounter = 0;

    if (defeatFrames == 1) {
        holdTimer = 5;
        g_StagePlay.HitStopTimer = 9;
        FallingDefeatSoundAndBurst(*this);
        // Coins of value 0, 1 and 2 hop out; then the objects (the first two kinds make
        // nothing, as the kind table does not list them).
        for (int value = 0; value < 3; ++value)
            for (std::int32_t n = 0; n < dropCounts[static_cast<std::size_t>(value)]; ++n)
                g_CharacterManager.SpawnCoin(x, y - 34.0f, value, 2.0f * RandFraction() - 1.0f, -6.0f);
        for (int k = 0; k < 3; ++k)
            for (std::int32_t n = 0; n < dropCounts[static_cast<std::size_t>(3 + k)]; ++n)
                g_CharacterManager.CreateObject(ObjectRequest {
                    .kind = kDropObjectKinds[static_cast<std::size_t>(k)], .speed = -4.0f, .x = x, .y = y - 34.0f});
    }
    if (defeatFrames > kDropDefeatFrames) {
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kPulse, .alpha = 0});
        removed = 1;
    }
    if (defeatFrames % 10 == 0)
        SetColor(150, 100, 64);

    speed = 0.0f;
    UpdateHitBox();
    CollideFallingWithChips(*this, true);
    HitByPlayerBullets();
}

void cEnemyObjectBase::HitByPlayerBullets()
{
    // A shot remembered here hurts the object only once in 40 frames.
    bool anyRunning = false;
    for (std::size_t i = 0; i < recentHitters.size(); ++i) {
        if (recentHitTimers[i] > 0) {
            anyRunning = true;
            if (--recentHitTimers[i] == 0)
                recentHitters[i] = -1;
        } else {
            recentHitters[i] = -1;
        }
    }
    if (!anyRunning)
        recentHitCursor = 0;

    if (height > 20.0f)
        return;

    g_CharacterManager.ForEachPlayerShot([&](cPlayerBullet& shot) {
        if (shot.active != 1 || !ShapeHit(shot.x, shot.y, shot.radius))
            return;
        touchedTag = shot.kind;
        hitPointX = shot.x;
        hitPointY = shot.y;
        if (!vulnerable)
            return;
        if (std::find(recentHitters.begin(), recentHitters.end(), shot.id) != recentHitters.end())
            return;
        shot.pierceCount -= 1;
        hitThisFrame = 1;

        const int sparkCount = static_cast<int>(std::clamp<std::int64_t>((std::int64_t {power} + 6) / 2, 1, 15));
        SprayShotSparks(*this, shot, sparkCount);
        SpawnHitSparks(shot);

        if (!shotTarget) {
            const bool slideSparkShot = shot.kind == kSlideSparkShotKind;
            if (slideSparkShot || !ramming)
                TakeShotKnockback(*this, shot);
            ShotMarker(*this, shot);

            // The sparks and sound of this hit stand for those of the damage.
            silentHits = 1;
            float amount = shot.damage * (0.9f + 0.2f * RandFraction());
            const float guard = slideSparkShot ? guardA : guardB;
            if (guard > 0.0f) {
                cSEManager::Play(kGuardSound);
                amount /= guard;
                GuardedSparks(*this, shot);
            } else {
                if (slideSparkShot) {
                    cSEManager::Play(kSlideSparkHitSound);
                    g_CharacterManager.SpawnCoin(x, y, 3, 4.0f * Brimel::Cos16(knockback.angle),
                                                 4.0f * Brimel::Sin16(knockback.angle));
                } else {
                    cSEManager::Play(kHitSound);
                }
                FullHitSparks(*this, shot);
            }
            TakeDamage(amount, false);

            invincibleTimer = shot.invincibilityFrames;
            if (red >= 64 && green >= 64 && blue >= 64) {
                SetColor(230, 170, 64);
            } else {
                red += 5;
                green += 5;
                blue += 5;
            }
            holdTimer = shot.holdFrames;
        }

        // Remembered for 40 frames; an eleventh shot within that time overwrites the oldest.
        const std::size_t slot = static_cast<std::size_t>(std::clamp(recentHitCursor, 0, 9));
        recentHitters[slot] = shot.id;
        recentHitTimers[slot] = kRecentHitFrames;
        recentHitCursor = static_cast<std::int32_t>(slot) + 1;
        if (recentHitCursor >= 10)
            recentHitCursor = 0;
    });
}

void SpawnHitSparks(const cPlayerBullet& shot)
{
    for (int round = 0; round < 7; ++round) {
        int d = ShotSparkSpread();
        float u = RandFraction();
        g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y + 2.0f, .kind = EffectKind::kParticle,
                                         .speed = 12.0f + 6.0f * u, .angle = WrapAdd(shot.flightAngle, d), .cell = 4});
        d = ShotSparkSpread();
        u = RandFraction();
        g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y + 2.0f, .kind = EffectKind::kSpark,
                                         .speed = 8.0f + 5.0f * u, .angle = WrapAdd(shot.flightAngle, d), .alpha = 250,
                                         .alphaStep = -5.0f, .scale = 0.4f});
    }
}

void cEnemyObjectBase::HitByEnemyBullets()
{
    // Tags only: the gimmick that asks reads touchedTag and deals with it.
    CharacterManager& manager = g_CharacterManager;
    const std::size_t limit =
        std::min(manager.enemyBullets.size(), static_cast<std::size_t>(std::max(manager.enemyBulletLimit, 0)));
    for (std::size_t i = 0; i < limit; ++i) {
        EnemyBullet& b = *manager.enemyBullets[i];
        if (!b.active || b.touchTag <= 0 || !ShapeHit(b.x, b.y, b.radius))
            continue;
        touchedTag = b.touchTag;
        if (vulnerable)
            b.hp -= 1.0f;
        hitThisFrame = 1;
        hitPointX = b.x;
        hitPointY = b.y;
        knockback.angle = Brimel::Atan2Float(x - b.x, y - b.y);
    }
}

void cEnemyObjectBase::TakeDamage(float amount, bool ignoreDefence)
{
    hitThisFrame = 1;
    if (!silentHits) {
        cSEManager::Play(kHitSound);
        const float sparkSpeed = 4.0f * RandFraction() + 9.0f;
        const int turn = AnyAngle();
        CrossSparks(x, y, knockback.angle, sparkSpeed, turn, 4, true);
    }
    if (defence > 0.0f && !ignoreDefence) {
        amount = (amount - defence) / (defence * 0.2f + 1.0f);
        if (amount < 0.0f)
            amount = 0.1f;
    }
    g_CharacterManager.CreateEffect({.x = x - 17.0f, .y = y, .kind = EffectKind::kDamageNumber, .speed = amount});

    shake.amplitude = 4.0f;
    shake.frames = 6;
    shake.angle = 0;
    hp -= amount;
    // Measured against what is left: a blow large for the rest shakes harder.
    if (amount > hp * 0.1f) {
        shake.amplitude = 5.0f;
        shake.frames = 8;
    }
    if (amount > hp * 0.2f && hp >= 50.0f) {
        shake.amplitude = 7.0f;
        shake.frames = 10;
    }

    if (hp <= 0.0f) {
        hp = 0.0f;
        speed = amount + 4.0f;
        if (amount >= 3.0f)
            invincibleTimer = Brimel::SaturatingFloatToInt(amount * 0.5f);
        if (g_StageCamera.LockFrames <= 0)
            g_StageCamera.LockFrames = kDefeatCameraLockFrames;
        if (invincibleTimer > 20)
            invincibleTimer = 20;
    }
}
