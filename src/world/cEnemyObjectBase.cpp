#include "world/cEnemyObjectBase.hpp"

#include "actors/enemies/EnemyBullet.hpp"
#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "scenes/cStageCamera.hpp"
#include "scenes/cStageScene.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// 32-bit angle arithmetic wraps like the hardware's, without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The flip the body helpers give a sprite by its direction: variants 0 and 1 face one way.
bool FacesFirstWay(std::int32_t variant)
{
    const std::int32_t v = variant % 4;
    return v == 0 || v == 1;
}

// Kind ids, sounds and counts the base behaviours use.
constexpr std::int32_t kStairsKind = 12;          // what SeekKind12 walks to and claims
constexpr std::int32_t kIceBulletKind = 421;      // left behind by an object frozen by an ice shot
constexpr std::int32_t kIceShotKind = 5;          // shot kind of the ice shot
constexpr std::int32_t kSlideSparkShotKind = 2;   // sprays along the heroine's slide; guardA; knocks a coin out
constexpr std::array<int, 3> kDropObjectKinds {430, 431, 15};
constexpr std::int32_t kDropDefeatFrames = 240;   // DefeatWithDrops lingers this many calls
constexpr std::int32_t kRespawnFrames = -420;     // frameCounter counts up from here to the return
constexpr std::int32_t kRecentHitFrames = 40;     // how long a shot is remembered
constexpr std::int32_t kDefeatCameraLockFrames = 8;
constexpr float kRayStep = 40.0f;                 // a search ray's step and a tile's blocking reach
constexpr SoundEffectId kGuardSound = 4;
constexpr SoundEffectId kDefeatSound = 11;
constexpr SoundEffectId kHitSound = 12;
constexpr SoundEffectId kFallingDefeatSound = 60;
constexpr SoundEffectId kCastSound = 70;
constexpr SoundEffectId kChargeSound = 71;
constexpr SoundEffectId kSlideSparkHitSound = 75;
constexpr SoundEffectId kNoticeSound = 98;

// The effects' random draws: the engine's shapes, and an angle anywhere on the turn.
using Brimel::RandBelow;
using Brimel::RandFraction;
using Brimel::RandMasked;
int AnyAngle() { return RandBelow(65537); }

// The point `distance` px from (x, y) along a 16-bit angle.
float AlongX(float x, float distance, int a) { return x + distance * Brimel::Cos16(a); }
float AlongY(float y, float distance, int a) { return y + distance * Brimel::Sin16(a); }

// axis - a in 32-bit wrapping arithmetic (a stage file may give any heading).
std::int32_t MirrorAngle(std::int32_t axis, std::int32_t a)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(axis) - static_cast<std::uint32_t>(a));
}

// An angle brought into one turn, 0..0xFFFF.
std::int32_t NormaliseTurn(std::int32_t a)
{
    std::int64_t v = a;
    if (v < -0xFFFF)
        v += 0x10000;
    else if (v > 0xFFFF)
        v -= 0x10000;
    else if (v < 0)
        v += 0x10000;
    return static_cast<std::int32_t>(v);
}

// The committed box overlaps the view widened by `margin` on every side (strict).
bool BoxNearView(const cEnemyObjectBase& o, float margin)
{
    const cStageScene& view = g_StageScene;
    return o.x + o.halfSizeX > view.ViewLeft - margin && view.ViewRight + margin > o.x - o.halfSizeX
        && o.y + o.halfSizeY > view.ViewTop - margin && view.ViewBottom + margin > o.y - o.halfSizeY;
}

void MoveAlongHeading(cEnemyObjectBase& o)
{
    o.nextX += o.speed * Brimel::Cos16(o.angle);
    o.nextY += o.speed * Brimel::Sin16(o.angle);
}

// One of the four axis headings.
std::int32_t RandomAxisHeading() { return RandMasked(3) * 0x4000; }

// ---- Attack patterns ----------------------------------------------------------------------------

void StartCharge(cEnemyObjectBase& o, float dashSpeed)
{
    if (o.frameCounter != 1)
        return;
    o.initialSpeed = o.speed;
    o.chargingBeforeCharge = o.charging;
    o.charging = 1;
    o.speed = dashSpeed;
    cSEManager::Play(kChargeSound);
}

void EndCharge(cEnemyObjectBase& o)
{
    o.phase += 1;
    o.cell = 0;
    o.charging = o.chargingBeforeCharge;
    o.frameCounter = 0;
    o.auxCounter = 0;
    o.subCounter = 0;
    o.speed = o.initialSpeed;
}

// The crawl's tests against one block: blocked ahead, and supported in either sense.
void CrawlAgainst(cEnemyObjectBase& o, float top, float bottom, float left, float right)
{
    const bool senseOne = o.extra0 != 0.0f;
    const float gap = senseOne ? 0.0f : 2.0f; // sense 0 stops 2 px short of the face
    const float committedTop = o.y - o.halfSizeY;
    const float committedBottom = o.y + o.halfSizeY;
    const float committedLeft = o.x - o.halfSizeX;
    const float committedRight = o.x + o.halfSizeX;
    const bool overlapsX = o.boxLeft < right && left < o.boxRight;
    const bool overlapsY = o.boxTop < bottom && top < o.boxBottom;
    const bool touchesX = o.boxLeft <= right && left <= o.boxRight;
    const bool touchesY = o.boxTop <= bottom && top <= o.boxBottom;
    const bool ceiling = touchesX && std::fabs(bottom - committedTop) <= 5.0f;
    const bool floor = touchesX && std::fabs(top - committedBottom) <= 5.0f;
    const bool wallRight = touchesY && std::fabs(left - committedRight) <= 5.0f;
    const bool wallLeft = touchesY && std::fabs(right - committedLeft) <= 5.0f;

    switch (((static_cast<std::uint32_t>(o.angle) + 0x2000u) >> 14) & 3u) {
    case 0: // right
        if (overlapsY && o.boxRight > left && o.boxRight < right) {
            o.crawlBlocked = 1;
            o.nextX = left - o.halfSizeX - gap;
        }
        o.crawlSupported0 |= ceiling ? 1 : 0;
        o.crawlSupported1 |= floor ? 1 : 0;
        break;
    case 1: // down
        if (overlapsX && o.boxBottom > top && o.boxBottom < bottom) {
            o.crawlBlocked = 1;
            o.nextY = top - o.halfSizeY - gap;
        }
        o.crawlSupported0 |= wallRight ? 1 : 0;
        o.crawlSupported1 |= wallLeft ? 1 : 0;
        break;
    case 2: // left
        if (overlapsY && o.boxLeft > left && o.boxLeft < right) {
            o.crawlBlocked = 1;
            o.nextX = right + o.halfSizeX + gap;
        }
        o.crawlSupported0 |= floor ? 1 : 0;
        o.crawlSupported1 |= ceiling ? 1 : 0;
        break;
    default: // up
        if (overlapsX && o.boxTop > top && o.boxTop < bottom) {
            o.crawlBlocked = 1;
            o.nextY = bottom + o.halfSizeY + gap;
        }
        o.crawlSupported0 |= wallLeft ? 1 : 0;
        o.crawlSupported1 |= wallRight ? 1 : 0;
        break;
    }
    o.UpdateHitBox();
}

// ---- World collision ----------------------------------------------------------------------------

struct BlockNeighbours
{
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;
};

// Which faces of a block rectangle a solid chip or solid object covers (exact edges: tiles and
// boxes that sit on the same grid line).
BlockNeighbours FindBlockNeighbours(float top, float bottom, float left, float right)
{
    BlockNeighbours n;
    const auto note = [&](float t, float b, float l, float r) {
        if (l == left && r == right) {
            n.above = n.above || b == top;
            n.below = n.below || t == bottom;
        }
        if (t == top && b == bottom) {
            n.left = n.left || r == left;
            n.right = n.right || l == right;
        }
    };
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase) {
        // Every face it notes touches the rectangle, and the order does not matter.
        std::vector<std::int32_t> near;
        manager.chipGrid.Query(top, bottom, left, right, near);
        for (const std::int32_t i : near) {
            const cMapHitObjectBase& c = *manager.chips[static_cast<std::size_t>(i)];
            if (c.kind == 2)
                note(c.top, c.bottom, c.left, c.right);
        }
    } else {
        for (std::size_t i = 0; i < manager.chips.size(); ++i) {
            const cMapHitObjectBase& c = *manager.chips[i];
            if (c.kind == 2)
                note(c.top, c.bottom, c.left, c.right);
        }
    }
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        const cEnemyObjectBase& o = *manager.objects[i];
        if (o.blockKind == 2)
            note(o.boxTop, o.boxBottom, o.boxLeft, o.boxRight);
    }
    return n;
}

// A moving block takes a body along: its vertical motion (a rising block only lifts a body that
// is not jumping), its sideways motion unless a wall holds the body, and a push out of a wall.
void CarryBody(const cEnemyObjectBase& block, cPlayer& body, std::uint8_t& carried, bool freesEmbedded)
{
    const float v = block.fallSpeed;
    const float u = block.speed;
    const int heading = Brimel::SaturatingFloatToInt(block.direction);
    if (v > 0.0f) {
        if (!body.jumping && body.facingLock <= 70) {
            body.y += v;
            body.vy += v;
            carried = 1;
        }
    } else {
        if (body.jumping)
            body.vy += v;
        else
            body.y += v;
        carried = 1;
    }
    if (!body.wallContact) {
        body.x += Brimel::Cos16(heading) * u;
        carried = 1;
    }
    if (body.wallOnLeft || (freesEmbedded && body.embedded)) {
        body.embedded = 0;
        carried = 1;
        body.vx += Brimel::Cos16(heading) * u;
    }
    body.UpdateHitBox();
}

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
            base = o.knockbackAngle;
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
    const float m = std::max(1.0f, o.mass);
    float k = shot.knockbackPower / m;
    if (o.knockbackSpeed > 0.0f)
        k = k * 0.5f + o.knockbackSpeed;
    o.knockbackSpeed = k;
    std::int32_t f = shot.knockbackFrames;
    if (o.knockbackFrames > 0)
        f = f / 3 + o.knockbackFrames;
    if (f >= 2 && m >= 3.0f)
        --f;
    if (f >= 2 && m >= 6.0f)
        --f;
    o.knockbackFrames = f;
    o.knockbackAngle = shot.knockbackAngleOverride >= 0.0f ? Brimel::SaturatingFloatToInt(shot.knockbackAngleOverride)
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
            const int q = WrapAdd(o.knockbackAngle, RandBelow(4001) - 2000);
            g_CharacterManager.CreateEffect({.x = AlongX(shot.x, row.distance, o.knockbackAngle),
                                             .y = AlongY(shot.y, row.distance, o.knockbackAngle),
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
    CrossSparks(shot.x, shot.y, o.knockbackAngle, speed, turn, 4, true);
}

void GuardedSparks(const cEnemyObjectBase& o, const cPlayerBullet& shot)
{
    if (shot.kind == kSlideSparkShotKind) {
        const int flash = WrapAdd(o.knockbackAngle, RandBelow(4001) - 2000);
        g_CharacterManager.CreateEffect({.x = AlongX(shot.x, 90.0f, o.knockbackAngle),
                                         .y = AlongY(shot.y, 90.0f, o.knockbackAngle), .kind = EffectKind::kFlipBook11,
                                         .speed = 1.0f, .angle = flash, .alpha = 250 - 20 * o.recentHitCursor,
                                         .scale = 0.4f, .subtype = 12});
        SlideFan(shot, AnyAngle(), 2, true);
        return;
    }
    const float speed = 4.0f * RandFraction() + 9.0f;
    const int turn = AnyAngle();
    CrossSparks(shot.x, shot.y, o.knockbackAngle, speed, turn, 2, false);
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

} // namespace

cEnemyObjectBase::cEnemyObjectBase() { recentHitters.fill(-1); }

cEnemyObjectBase::~cEnemyObjectBase() = default;

void cEnemyObjectBase::PlaceAtSpawnCell()
{
    SetPosition(g_StageWorld.spawnCellX * 64.0f + 32.0f, g_StageWorld.spawnCellY * 64.0f + 32.0f);
}

void cEnemyObjectBase::KnockbackStep()
{
    if (knockbackFrames >= 1) {
        --knockbackFrames;
        if (knockbackDecay > 0.0f) {
            knockbackSpeed -= knockbackDecay;
            if (knockbackSpeed <= 0.0f)
                knockbackSpeed = 0.0f;
            else if (knockbackSpeed >= 20.0f)
                knockbackSpeed = 20.0f;
        }
        nextX += knockbackSpeed * Brimel::Cos16(knockbackAngle);
        nextY += knockbackSpeed * Brimel::Sin16(knockbackAngle);
    } else {
        ramming = 0;
        knockbackSpeed = 0.0f;
    }
    UpdateHitBox();
}

void cEnemyObjectBase::Action() { UpdateHitBox(); }

void cEnemyObjectBase::PostUpdate()
{
    // A hold freezes the object for that many frames (a shot's hit, the start of a defeat).
    // Nothing else counts it down, so it runs out here; otherwise a held object would never
    // move, fade or, behind gate 1, act again.
    if (holdTimer > 0) {
        --holdTimer;
    } else {
        if (invincibleTimer > 0) {
            --invincibleTimer;
            if (alwaysDrawn >= 1 && invincibleTimer > 0)
                invincibleTimer -= 2;
        }

        if (height >= 4000.0f)
            heightSpeed = -30.0f;
        height += heightSpeed;
        if (height <= 0.0f)
            height = 0.0f;

        if (positionLocked) {
            nextX = x;
            nextY = y;
        } else {
            x = nextX;
            y = nextY;
        }

        if (!colourLocked) {
            // A channel lit by a hit fades back and settles alternating between 64 and 65.
            for (std::int32_t* channel : {&red, &green, &blue}) {
                if (*channel > 150)
                    *channel -= 5;
                if (*channel > 64)
                    *channel -= 2;
                if (*channel <= 64)
                    *channel += 1;
            }
            // The gauge sinks toward hp, faster the further above it stands; each test sees the
            // value the one before left.
            if (hpGauge > hp)
                hpGauge -= 0.015f;
            if (hpGauge + 20.0f > hp)
                hpGauge -= 0.05f;
            if (hpGauge + 100.0f > hp)
                hpGauge -= 0.1f;
            if (hpGauge + 200.0f > hp)
                hpGauge -= 0.1f;
            if (hp >= hpGauge)
                hpGauge = hp;
        }
    }

    if (hp <= 0.0f && persistent != 1) {
        if (gate == 1)
            DefeatAndRespawn();
        else if (defeatStyle == 1)
            DefeatFalling();
        else if (defeatStyle == 2)
            DefeatWithDrops();
        else
            Defeat();
    }

    if (angle <= -0x10000)
        angle += 0x10000;
    else if (angle >= 0x10000)
        angle -= 0x10000;
    else if (angle < 0)
        angle += 0x10000;

    if (shake.frames > 0) {
        --shake.frames;
        shake.x += shake.amplitude * Brimel::Cos16(shake.angle);
        shake.y += shake.amplitude * Brimel::Sin16(shake.angle) * 0.2f;
        shake.angle = WrapAdd(shake.angle, 0x8000);
        if (shake.x >= 15.0f)
            shake.x -= 1.0f;
        if (shake.x <= -15.0f)
            shake.x += 1.0f;
        if (shake.y >= 5.0f)
            shake.y -= 1.0f;
        if (shake.y <= -5.0f)
            shake.y += 1.0f;
    }
    if (shake.frames == 0) {
        shake.x = 0.0f;
        shake.y = 0.0f;
    }
}

void cEnemyObjectBase::MoveBySpeed()
{
    nextX += speed;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveWithGravity()
{
    nextX += speed;
    if (fallSpeed <= 10.0f)
        fallSpeed += 0.2f;
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::OscillateX(float acceleration)
{
    const float step = acceleration * 0.1f;
    switch (oscState) {
    case 0:
        speed -= step;
        if (speed <= -range) {
            speed = -range;
            oscState = 2;
            frameCounter = 0;
        }
        // Never swings out over the map's left edge.
        if (boxLeft < 0.0f) {
            oscState = 1;
            frameCounter = 0;
        }
        break;
    case 1:
        speed += step;
        if (speed >= range) {
            speed = range;
            oscState = 2;
            frameCounter = 0;
        }
        if (boxRight > static_cast<float>(g_StageWorld.mapWidth)) {
            oscState = 0;
            frameCounter = 0;
        }
        break;
    case 2:
        // Cruises for pauseFrames, then brakes against its motion.
        if (frameCounter >= pauseFrames) {
            oscState = speed >= 0.0f ? 0 : 1;
            frameCounter = 0;
        }
        break;
    default:
        break;
    }
    const int heading = Brimel::SaturatingFloatToInt(direction);
    nextX += speed * Brimel::Cos16(heading);
    nextY += speed * Brimel::Sin16(heading);
    UpdateHitBox();
}

void cEnemyObjectBase::OscillateY(float acceleration)
{
    // The vertical swing keeps its state in `param` and its speed in `fallSpeed`.
    const float step = acceleration * 0.1f;
    switch (param) {
    case 0:
        fallSpeed -= step;
        if (fallSpeed <= -range) {
            fallSpeed = -range;
            param = 2;
            frameCounter = 0;
        }
        break;
    case 1:
        fallSpeed += step;
        if (fallSpeed >= range) {
            fallSpeed = range;
            param = 2;
            frameCounter = 0;
        }
        break;
    case 2:
        if (frameCounter >= pauseFrames) {
            param = fallSpeed >= 0.0f ? 0 : 1;
            frameCounter = 0;
        }
        break;
    default:
        break;
    }
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveAlongAngle()
{
    nextX += speed * Brimel::Cos16(angle);
    nextY += speed * Brimel::Sin16(angle);
    UpdateHitBox();
}

void cEnemyObjectBase::MoveSlant()
{
    nextX += speed;
    nextY += std::fabs(speed) * Brimel::Sin16(angle);
    UpdateHitBox();
}

void cEnemyObjectBase::MoveBounceInView()
{
    const float vertical = speed * Brimel::Sin16(angle);
    nextX += speed * Brimel::Cos16(angle);
    nextY += vertical;
    fallSpeed = vertical;
    angle = NormaliseTurn(angle);
    if (bounceInView == 1) {
        // The edges are tested on the box as it stood before this move; a bounce puts the axis
        // back on the committed position and mirrors the heading.
        const cStageScene& view = g_StageScene;
        if (view.ViewTop > boxTop && vertical < 0.0f) {
            nextY = y;
            angle = angle == 0 ? 0 : MirrorAngle(0x10000, angle);
        }
        if (boxBottom > view.ViewBottom && speed * Brimel::Sin16(angle) > 0.0f) {
            nextY = y;
            angle = MirrorAngle(0x10000, angle);
        }
        if (view.ViewLeft >= boxLeft && speed * Brimel::Cos16(angle) < 0.0f) {
            nextX = x;
            if (angle > 0)
                angle = MirrorAngle(0x8000, angle);
        }
        if (boxRight >= view.ViewRight && speed * Brimel::Cos16(angle) > 0.0f) {
            nextX = x;
            // Heading 0 turns to -0x8000, which the end-of-frame pass brings to 0x8000.
            angle = angle > 0 ? MirrorAngle(0x8000, angle) : -0x8000;
        }
    }
    UpdateHitBox();
}

void cEnemyObjectBase::HomeOnPlayer(int turnStep)
{
    if (height <= 0.0f) {
        const int target = Brimel::Atan2Float(cPlayerObj.x - nextX, cPlayerObj.y - nextY);
        // Unwrapped first so the turn takes the short way round.
        std::int64_t heading = angle;
        if (heading - target > 0x8000)
            heading -= 0x10000;
        if (target - heading > 0x8000)
            heading += 0x10000;
        heading = heading < target ? heading + turnStep : heading - turnStep;
        angle = static_cast<std::int32_t>(static_cast<std::uint32_t>(heading));
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::MoveAndTurn(int turnStep)
{
    if (height <= 0.0f) {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
        angle = WrapAdd(angle, turnStep);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::MoveByVelocity()
{
    nextX += speed;
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::RefreshHitBox() { UpdateHitBox(); }

void cEnemyObjectBase::Defeat()
{
    const std::int32_t callsBefore = defeatFrames;
    ++defeatFrames;
    charging = 0;
    blockKind = 0;
    if (!persistent)
        frameCounter = 0;
    wellInView = 0;

    if (callsBefore == 0) {
        g_StageScene.ComboCount += 1;
        g_StageScene.ComboTimer = std::min(g_StageScene.ComboTimer + 300, 1200);
        PayDefeatReward(coinValue);
        // A near defeat freezes the play longer; one far outside the view not at all.
        const float e = DistanceToCharacter(0) / 150.0f + 1.0f;
        holdTimer = Brimel::SaturatingFloatToInt(5.0f / e);
        g_StageScene.HitStopTimer = Brimel::SaturatingFloatToInt(7.0f / e);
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
    blockKind = 0;
    frameCounter = 0;

    if (defeatFrames == 1) {
        holdTimer = 5;
        g_StageScene.HitStopTimer = 8;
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
    for (std::size_t i = 0; i < g_CharacterManager.chips.size(); ++i) {
        const cMapHitObjectBase& c = *g_CharacterManager.chips[i];
        if (c.kind > 0 || c.markA > 0 || c.markB > 0) {
            CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                        static_cast<std::uint8_t>(c.markB), 0.0f);
            UpdateHitBox();
        }
    }
    HitByPlayerBullets();
}

void cEnemyObjectBase::DefeatWithDrops()
{
    ++defeatFrames;
    charging = 0;
    blockKind = 0;
    frameCounter = 0;

    if (defeatFrames == 1) {
        holdTimer = 5;
        g_StageScene.HitStopTimer = 9;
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
    for (std::size_t i = 0; i < g_CharacterManager.chips.size(); ++i) {
        const cMapHitObjectBase& c = *g_CharacterManager.chips[i];
        if ((c.kind > 0 || c.markA > 0 || c.markB > 0) && boxLeft <= c.right + 5.0f && c.left <= boxRight + 5.0f) {
            CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                        static_cast<std::uint8_t>(c.markB), 0.0f);
            UpdateHitBox();
        }
    }
    HitByPlayerBullets();
}

void cEnemyObjectBase::SeekKind12()
{
    if (height <= 0.0f) {
        for (std::size_t i = 0; i < g_CharacterManager.objects.size(); ++i) {
            cEnemyObjectBase& o = *g_CharacterManager.objects[i];
            if (o.kind != kStairsKind)
                continue;
            if (o.option == 0.0f) {
                const float d = CharacterManager::Distance(x, y, o.x, o.y);
                if (d <= 450.0f) {
                    seekState = 1;
                    angle = Brimel::Atan2Float(o.x - x, o.y - y);
                    if (d <= 30.0f) {
                        o.option = 1.0f;
                        seekState = 2;
                    }
                }
            } else if (o.option == 1.0f && seekState == 1) {
                // Someone else claimed it first.
                seekState = 0;
            }
        }
        if (seekState == 1) {
            MoveOnGround();
            if (frameCounter >= 300)
                seekState = 0;
        }
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CollideChipsNear()
{
    CharacterManager& manager = g_CharacterManager;
    const auto& chips = manager.chips;
    const auto blocks = [&](std::size_t i) { return chips[i]->kind == 2 || chips[i]->kind == 5; };
    std::size_t first = 0;
    while (first < chips.size() && !blocks(first))
        ++first;
    if (first == chips.size())
        return;
    std::size_t last = chips.size() - 1;
    while (!blocks(last))
        --last;

    // The first block is tested wherever it is: that test refreshes the box. After it, only a
    // block the box overlaps is tested, and the next one is always the first such block further
    // down the list than the last tested, asked again of the grid whenever a test moved the box.
    const auto test = [this](const cMapHitObjectBase& c) {
        CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                    static_cast<std::uint8_t>(c.markB), 0.0f);
        UpdateHitBox();
    };
    test(*chips[first]);
    std::size_t tested = first;
    std::vector<std::int32_t> near;
    std::size_t next = 0;
    bool ask = true;
    for (;;) {
        if (ask) {
            manager.chipGrid.Query(boxTop, boxBottom, boxLeft, boxRight, near);
            next = static_cast<std::size_t>(
                std::upper_bound(near.begin(), near.end(), static_cast<std::int32_t>(tested)) - near.begin());
            ask = false;
        }
        if (next == near.size())
            break;
        const auto i = static_cast<std::size_t>(near[next++]);
        const cMapHitObjectBase& c = *chips[i];
        if (!blocks(i) || !(c.right > boxLeft && boxRight > c.left && c.bottom > boxTop && boxBottom > c.top))
            continue;
        const float top = boxTop;
        const float bottom = boxBottom;
        const float left = boxLeft;
        const float right = boxRight;
        test(c);
        tested = i;
        ask = top != boxTop || bottom != boxBottom || left != boxLeft || right != boxRight;
    }
    // The full scan ends on the last block: a block after the last one tested would have
    // cleared the flag.
    if (tested != last)
        landedThisTest = 0;
}

void cEnemyObjectBase::CrawlOnChips()
{
    crawlBlocked = 0;
    crawlSupported0 = 0;
    crawlSupported1 = 0;
    MoveWithGravity();
    UpdateHitBox();
    for (std::size_t i = 0; i < g_CharacterManager.chips.size(); ++i) {
        const cMapHitObjectBase& c = *g_CharacterManager.chips[i];
        if (c.kind == 2 || c.kind == 4 || c.kind == 5)
            CrawlAgainst(*this, c.top, c.bottom, c.left, c.right);
    }
    for (std::size_t i = 0; i < g_CharacterManager.objects.size(); ++i) {
        g_CharacterManager.current = g_CharacterManager.objects[i].get();
        CrawlOnObject();
    }

    const bool senseOne = extra0 != 0.0f;
    const bool supported = senseOne ? crawlSupported1 != 0 : crawlSupported0 != 0;
    if (supported)
        extra1 = 0.0f;
    if (crawlBlocked) {
        angle = WrapAdd(angle, senseOne ? -0x4000 : 0x4000);
        if (!senseOne)
            extra1 = 0.0f;
    } else if (!supported && extra1 == 0.0f) {
        // Off the end of a face: turn round the edge once, then wait for support again.
        extra1 = 1.0f;
        angle = WrapAdd(angle, senseOne ? 0x4000 : -0x4000);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CrawlOnObject()
{
    const cEnemyObjectBase* o = g_CharacterManager.current;
    if (o && o->active && o->blockKind == 2)
        CrawlAgainst(*this, o->boxTop, o->boxBottom, o->boxLeft, o->boxRight);
}

void cEnemyObjectBase::MoveOnGround()
{
    if (height <= 0.0f) {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::DriftWithScroll()
{
    nextX += g_StageCamera.VelocityX;
    nextY += g_StageCamera.VelocityY;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveToPoint(float targetX, float targetY, float step)
{
    angle = Brimel::Atan2Float(targetX - x, targetY - y);
    const float stepX = step * Brimel::Cos16(angle);
    const float stepY = step * Brimel::Sin16(angle);
    // Each axis moves only when the step would not carry it past the point.
    if (std::fabs(stepX) <= std::fabs(x - targetX))
        nextX += stepX;
    if (std::fabs(stepY) <= std::fabs(y - targetY))
        nextY += stepY;
    UpdateHitBox();
}

void cEnemyObjectBase::RandomWalk()
{
    if (height <= 0.0f) {
        const int count = walkCounter;
        walkCounter = static_cast<std::uint8_t>(count + 1);
        if (count == 0) {
            angle = RandomAxisHeading();
            MoveAlongHeading(*this);
        } else if (count + 1 <= 120) {
            MoveAlongHeading(*this);
        } else if (count + 1 >= 180) {
            walkCounter = 1;
            angle = RandomAxisHeading();
        }
        // Counter values 121 to 179 rest.
    }
    UpdateHitBox();
}

void cEnemyObjectBase::ChargeAndReturn(int frames, float dashSpeed)
{
    if (height <= 0.0f) {
        StartCharge(*this, dashSpeed);
        if (frameCounter > 0 && frameCounter <= frames)
            MoveOnGround();
        if (frameCounter == frames)
            angle = WrapAdd(angle, 0x8000);
        if (frameCounter >= frames + 1 && frameCounter <= 2 * frames)
            MoveOnGround();
        if (frameCounter >= 2 * frames + 6)
            EndCharge(*this);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::Charge(int frames, float dashSpeed)
{
    if (height <= 0.0f) {
        StartCharge(*this, dashSpeed);
        if (frameCounter > 0 && frameCounter <= frames)
            MoveOnGround();
        if (frameCounter >= frames + 2)
            EndCharge(*this);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CastAtPlayer()
{
    if (frameCounter == 1) {
        SetColor(220, 220, 220);
        angle = AngleToPlayer(0);
        g_CharacterManager.CreateEffect({.x = x, .y = y + 10.0f, .kind = EffectKind::kFlameJet, .angle = angle,
                                         .alpha = 120, .alphaStep = -2.0f, .scale = 0.5f, .scaleStep = 0.1f,
                                         .life = 20});
        cSEManager::Play(kCastSound);
    }
    if (frameCounter >= 30) {
        phase += 1;
        frameCounter = 0;
        auxCounter = 0;
        subCounter = 0;
        cell = 0;
    }
}

void cEnemyObjectBase::SetColor(int r, int g, int b)
{
    red = r;
    green = g;
    blue = b;
}

void cEnemyObjectBase::Update()
{
    contact = 0;
    if (hp > 0.0f && (vulnerable || shotTarget)) {
        HitByPlayerBullets();
        AfterShotTest();
    }
    if (noWorldCollision == 0 && hp > 0.0f && !removed)
        CollideWorld();
    SeparateOverlaps();
}

void cEnemyObjectBase::ResetContactFlags()
{
    silentHits = 0;
    touchedTag = pendingTouchedTag;
    pendingTouchedTag = 0;
    contact = 0;
    contactWords = {};
    sideContact = 0;
    onGround = 0;
    landedByLandAt = 0;
    embedded = 0;
}

void cEnemyObjectBase::SeparateOverlaps()
{
    CharacterManager& manager = g_CharacterManager;
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        const cEnemyObjectBase& o = *manager.objects[i];
        // Only an equal or heavier object pushes this one; a lighter one is pushed by it in its
        // own turn. The later of several overlapping objects decides the push.
        if (o.id == id || !pushable || !o.pushable || o.mass < mass || o.removed)
            continue;
        // Most objects are far apart sideways; the margin keeps this quick test from ever
        // rejecting a pair that the rounded distance would let touch.
        const float reach = radius + o.radius;
        if (std::fabs(x - o.x) > reach * 1.0001f + 0.001f)
            continue;
        if (CharacterManager::Distance(x, y, o.x, o.y) > reach)
            continue;
        // Away from o, give or take 1000 units.
        const std::int32_t away = WrapAdd(Brimel::Atan2Float(o.x - x, o.y - y), RandBelow(2001) + 31768);
        knockbackBase = 4.0f;
        knockbackSpeed = 4.0f;
        knockbackFrames = 4;
        knockbackAngle = away;
        lastKnockbackAngle = away;
    }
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

    CharacterManager& manager = g_CharacterManager;
    const std::size_t limit =
        std::min(manager.playerShots.size(), static_cast<std::size_t>(std::max(manager.playerShotLimit, 0)));
    for (std::size_t i = 0; i < limit; ++i) {
        cPlayerBullet& shot = *manager.playerShots[i];
        if (shot.active != 1 || !ShapeHit(shot.x, shot.y, shot.radius))
            continue;
        touchedTag = shot.kind;
        hitPointX = shot.x;
        hitPointY = shot.y;
        if (!vulnerable)
            continue;
        if (std::find(recentHitters.begin(), recentHitters.end(), shot.id) != recentHitters.end())
            continue;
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
                    g_CharacterManager.SpawnCoin(x, y, 3, 4.0f * Brimel::Cos16(knockbackAngle),
                                                 4.0f * Brimel::Sin16(knockbackAngle));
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
        knockbackAngle = Brimel::Atan2Float(x - b.x, y - b.y);
    }
}

bool cEnemyObjectBase::IsEdgeAhead()
{
    if (speed == 0.0f)
        return true;
    const float cornerX = speed > 0.0f ? boxRight : boxLeft;
    const auto floorUnder = [&](const cMapHitObjectBase& c) {
        return (c.kind == 0 || c.kind == 7) && c.left <= cornerX && cornerX <= c.right && c.top == boxBottom;
    };
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase) {
        std::vector<std::int32_t> near;
        manager.chipGrid.Query(boxBottom, boxBottom, cornerX, cornerX, near);
        for (const std::int32_t i : near)
            if (floorUnder(*manager.chips[static_cast<std::size_t>(i)]))
                return false;
    } else {
        for (std::size_t i = 0; i < manager.chips.size(); ++i)
            if (floorUnder(*manager.chips[i]))
                return false;
    }
    for (std::size_t i = 0; i < g_CharacterManager.objects.size(); ++i) {
        const cEnemyObjectBase& o = *g_CharacterManager.objects[i];
        const bool floor = o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5 || o.actsAsFloor == 1;
        if (floor && o.boxLeft <= cornerX && cornerX <= o.boxRight && std::fabs(o.boxTop - boxBottom) <= 2.0f)
            return false;
    }
    return true;
}

void cEnemyObjectBase::DrawShadow(float s)
{
    DrawCell({.slot = kShadowSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY - height,
              .priority = kShadowPriority, .flip = 1, .scaleX = s, .scaleY = s, .colour = 0x1E40402Cu});
}

void cEnemyObjectBase::SetFacingSprite(int group)
{
    if (group == 0)
        variant = variant % 4;
    else if (group == 12)
        variant = 12 + variant % 4;
}

float cEnemyObjectBase::DistanceToCharacter(int which)
{
    // "Far": an object more than 120 px outside the view, a body it cannot see.
    constexpr float kFar = 999.0f;
    constexpr float kBand = 120.0f;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    if (!(x + halfSizeX > sx - kBand && x - halfSizeX < sx + 480.0f + kBand && y + halfSizeY > sy - kBand
          && y - halfSizeY < sy + 480.0f + kBand))
        return kFar;
    // Each body is measured where it stood at the end of the last frame, at its hit centre.
    const auto to = [this](const cPlayer& body) {
        const float dx = x - body.committedX;
        const float dy = y - (body.committedY + static_cast<float>(body.hitCentreOffsetY));
        return std::sqrt(dx * dx + dy * dy);
    };
    switch (which) {
    case 0:
        return to(cPlayerObj);
    case 1: {
        const cDecoi& decoy = cDecoiObj;
        // Not out, flying back, or never placed.
        if (!decoy.active || decoy.decoyMode == 4 || (decoy.committedX == 0.0f && decoy.committedY == 0.0f))
            return kFar;
        return to(decoy);
    }
    case 2:
        // The mirrored body is measured too, so round harm reaches it as it reaches the others.
        return to(cBinarySlimeObj);
    default:
        return kFar;
    }
}

float cEnemyObjectBase::HorizontalDistanceToPlayer()
{
    if (cPlayerObj.homing)
        return 9999.0f;
    return std::fabs(x - cPlayerObj.committedX);
}

float cEnemyObjectBase::VerticalDistanceToPlayer()
{
    if (cPlayerObj.homing)
        return 9999.0f;
    return std::fabs(y - (cPlayerObj.committedY + static_cast<float>(cPlayerObj.hitCentreOffsetY)));
}

bool cEnemyObjectBase::IsAlignedWithPlayer(int side)
{
    const cPlayer::Box& her = cPlayerObj.HitBox;
    const bool vertical = boxTop <= her.bottom && her.top <= boxBottom;
    const bool horizontal = boxLeft <= her.right && her.left <= boxRight;
    switch (side) {
    case 0:
        return !IsRightOfPlayer() && vertical;
    case 1:
        return !IsBelowPlayer() && horizontal;
    case 2:
        return IsRightOfPlayer() && vertical;
    case 3:
        return IsBelowPlayer() && horizontal;
    default:
        return false;
    }
}

bool cEnemyObjectBase::IsRightOfPlayer() { return nextX > cPlayerObj.x; }

bool cEnemyObjectBase::IsBelowPlayer() { return nextY > cPlayerObj.y; }

int cEnemyObjectBase::AngleToPlayer(int)
{
    return Brimel::Atan2Float(cPlayerObj.committedX - x,
                              cPlayerObj.committedY + static_cast<float>(cPlayerObj.hitCentreOffsetY) - y);
}

void cEnemyObjectBase::CollideWorld()
{
    if (hp <= 0.0f && vulnerable == 1)
        return;
    CharacterManager& manager = g_CharacterManager;
    // `current` is the shared cursor the object tests read; it is left on the last object.
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        manager.current = manager.objects[i].get();
        CollideObject();
    }
    // Nearly every chip is nowhere near the object. Once a test has refreshed the box, the test of
    // a chip the box does not overlap would only clear landedThisTest and refresh the box to the
    // same values, so such chips skip the call (a stage holds thousands of chips).
    if (manager.broadPhase) {
        CollideChipsNear();
    } else {
        bool boxFresh = false;
        for (std::size_t i = 0; i < manager.chips.size(); ++i) {
            const cMapHitObjectBase& c = *manager.chips[i];
            if (c.kind != 2 && c.kind != 5)
                continue;
            if (boxFresh && !(c.right > boxLeft && boxRight > c.left && c.bottom > boxTop && boxBottom > c.top)) {
                landedThisTest = 0;
                continue;
            }
            CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                        static_cast<std::uint8_t>(c.markB), 0.0f);
            UpdateHitBox();
            boxFresh = true;
        }
    }

    const cStageScene& view = g_StageScene;
    if (g_StageCamera.ScrollX > boxLeft && speed < 0.0f) {
        contact = 1;
        if (turnsAtWalls == 1) {
            speed = -speed;
            nextX = view.ViewLeft + halfSizeX + 5.0f;
        } else if (turnsAtViewSides == 1) {
            speed = -speed; // turns where it stands, without being pushed back into view
        } else {
            speed = 0.0f;
            nextX = view.ViewLeft + halfSizeX + 5.0f;
        }
    }
    if (boxRight > view.ViewRight && speed > 0.0f) {
        contact = 1;
        // 5 px back from where it stands, not from the view edge.
        nextX = boxRight - halfSizeX - 5.0f;
        speed = (turnsAtWalls == 1 || turnsAtViewSides == 1) ? -speed : 0.0f;
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CollideObject()
{
    cEnemyObjectBase* o = g_CharacterManager.current;
    if (!o)
        return;
    if (o->active && o->id != id && boxLeft <= o->boxRight && o->boxLeft <= boxRight && boxTop <= o->boxBottom
        && o->boxTop <= boxBottom) {
        // An object flung by a knock-back hurts the first vulnerable object it runs into.
        if (ramming && o->vulnerable && o->hp >= 1.0f) {
            o->TakeDamage(mass * 10.0f, true);
            ramming = 0;
        }
        if (o->touchTag != 0)
            touchedTag = o->touchTag;
    }
    // A block stops others whether or not it runs this frame; a defeated one no longer does.
    const bool block = o->blockKind == 2 || o->blockKind == 4 || o->blockKind == 5;
    if (block && o->id != id && boxLeft <= o->boxRight + 5.0f && o->boxLeft <= boxRight + 5.0f
        && !(o->vulnerable && o->hp <= 0.0f))
        CollideRect(o->boxTop, o->boxBottom, o->boxLeft, o->boxRight, o->blockKind, 0, 0, o->fallSpeed);
}

void cEnemyObjectBase::LandAt(float landY)
{
    landedByLandAt = 1;
    fallSpeed = 0.0f;
    nextY = landY + 1.0f;
    boxTop = landY + 1.0f - halfSizeY;
    boxBottom = landY + 1.0f + halfSizeY;
}

void cEnemyObjectBase::UpdateHitBox()
{
    boxTop = nextY - halfSizeY;
    boxBottom = nextY + halfSizeY;
    boxLeft = nextX - halfSizeX;
    boxRight = nextX + halfSizeX;
}

void cEnemyObjectBase::TakeDamage(float amount, bool ignoreDefence)
{
    hitThisFrame = 1;
    if (!silentHits) {
        cSEManager::Play(kHitSound);
        const float sparkSpeed = 4.0f * RandFraction() + 9.0f;
        const int turn = AnyAngle();
        CrossSparks(x, y, knockbackAngle, sparkSpeed, turn, 4, true);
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

void cEnemyObjectBase::DrawBody(int sheet)
{
    if (g_StageScene.State == StageSceneState::Play) {
        dstRect.x += shake.x;
        dstRect.y += shake.y;
    }
    DrawRect({.slot = sheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
              .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w, .dstHeight = dstRect.h,
              .priority = kBodyPriority, .colour = MakeArgb(255, red, green, blue),
              .flip = FacesFirstWay(variant) ? 1 : 0});
    // The shadow: the same picture squashed below the body.
    dstRect.y += halfSizeY * 1.7f;
    dstRect.h *= 0.3f;
    DrawRect({.slot = sheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
              .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w, .dstHeight = dstRect.h,
              .priority = kShadowPriority, .colour = 0x32000000u, .flip = 2});
}

void cEnemyObjectBase::DrawSpriteRow(int sheet)
{
    const float screenX = x - g_StageCamera.ScrollX + drawOffsetX + shake.x;
    const float screenY = y - g_StageCamera.ScrollY + drawOffsetY + shake.y - height;
    DrawCell({.slot = sheet, .cell = cell, .x = screenX, .y = screenY, .priority = kBodyPriority,
              .flip = FacesFirstWay(variant) ? 0 : 1, .scaleX = scale, .scaleY = scale,
              .colour = MakeArgb(alpha, red, green, blue)});
    int cellWidth = 0;
    int cellHeight = 0;
    GetSpriteCellSize(sheet, cellWidth, cellHeight, cell);
    // The shadow sits on the ground below the sprite, whatever its height.
    const float shadowY =
        (static_cast<float>(cellHeight) + drawOffsetY) * scale * 0.5f + (y - g_StageCamera.ScrollY) + shake.y;
    DrawCell({.slot = sheet, .cell = cell, .x = screenX, .y = shadowY, .priority = kShadowPriority, .flip = 2,
              .scaleX = scale, .scaleY = scale * 0.3f, .colour = 0x32000000u});
}

void cEnemyObjectBase::DrawBalloon()
{
    if (balloon.cell < 1)
        return;
    ++balloon.frames;
    scale = 2.0f;
    if (balloon.frames <= 5) {
        balloon.alpha += 44;
        if (balloon.alpha > 255)
            balloon.alpha = 255;
    }
    const float screenX = x - g_StageCamera.ScrollX;
    const std::uint32_t colour = MakeArgb(balloon.alpha, red, green, blue);
    DrawCell({.slot = kBalloonSheet, .cell = 0, .x = screenX, .y = boxTop - g_StageCamera.ScrollY - 25.0f,
              .priority = kBalloonPriority, .scaleX = 2.0f, .scaleY = 2.0f, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = balloon.cell, .x = screenX, .y = boxTop - g_StageCamera.ScrollY - 28.0f,
              .priority = kBalloonIconPriority, .scaleX = scale, .scaleY = scale, .colour = colour});
    if (balloon.frames >= 30) {
        balloon.alpha -= 50;
        if (balloon.alpha <= 0) {
            balloon.alpha = 0;
            ShowBalloon(0);
        }
    }
}

void cEnemyObjectBase::ShowBalloon(int icon)
{
    balloon.alpha = 100;
    balloon.frames = 0;
    balloon.cell = icon;
}

void cEnemyObjectBase::SetPosition(float px, float py)
{
    nextX = px;
    nextY = py;
    x = px;
    y = py;
    spawnX = px;
    spawnY = py;
    tileColumn = Brimel::SaturatingFloatToInt((px - 16.0f) * 0.03125f);
    tileRow = Brimel::SaturatingFloatToInt((py - 16.0f) * 0.03125f);
    boxTop = py - halfSizeY;
    boxLeft = px - halfSizeX;
    boxRight = px + halfSizeX;
    boxBottom = py + halfSizeY;
}

void cEnemyObjectBase::SetFacingFromAngle(int a)
{
    std::int64_t v = a;
    if (v < 0)
        v += 0x10000;
    else if (v >= 65537)
        v -= 0x10000;
    if (v < 0x4000)
        variant = 8;
    else if (v <= 0x8000)
        variant = 10;
    else if (v <= 0xC000)
        variant = 11;
    else if (v <= 0x10000)
        variant = 9;
    else
        variant = 8;
}

bool cEnemyObjectBase::SearchPlayerInCone()
{
    if (searchDisabled)
        return false;

    static constexpr std::array<std::int32_t, 5> kRayOffsets {-5000, -2500, 0, 2500, 5000};
    for (std::size_t k = 0; k < kRayOffsets.size(); ++k) {
        const std::int32_t steps = rays.steps[k];
        rays.steps[k] = steps + 1;
        if (steps == 0) {
            rays.x[k] = x;
            rays.y[k] = y;
            rays.angles[k] = WrapAdd(angle, kRayOffsets[k]);
        }
    }

    bool found = false;
    for (std::size_t k = 0; k < kRayOffsets.size(); ++k) {
        rays.x[k] += kRayStep * Brimel::Cos16(rays.angles[k]);
        rays.y[k] += kRayStep * Brimel::Sin16(rays.angles[k]);
        const float d = CharacterManager::Distance(rays.x[k], rays.y[k], cPlayerObj.committedX, cPlayerObj.committedY);
        // A visible solid tile blocks the sight: the ray starts again from the object.
        g_CharacterManager.ForEachShownChip([&](const cMapHitObjectBase& c) {
            if (c.onScreen == 1 && c.kind == 2 && CharacterManager::Distance(c.x, c.y, rays.x[k], rays.y[k]) <= kRayStep)
                rays.steps[k] = 0;
        });
        if (rays.steps[k] > 29)
            rays.steps[k] = 0;
        if (d <= 60.0f)
            found = true;
    }

    bool result = found;
    // An object just shot looks for its attacker even when no ray sees her.
    if (!found && hitThisFrame == 1 && hp < maxHp && BoxNearView(*this, 120.0f))
        result = true;
    if (hitThisFrame == 1) {
        hitThisFrame = 0;
        if (alwaysDrawn < 1 && defence > 0.0f)
            defence -= 0.05f;
    }
    if (result) {
        cSEManager::Player(kSoundEffectTable[kNoticeSound].variants[0]).Play();
        ShowBalloon(1);
    }
    return result;
}

void cEnemyObjectBase::CarryPlayer()
{
    cPlayer& body = cPlayerObj;
    if (body.carried)
        return;
    CarryBody(*this, body, body.carried, true);
}

void cEnemyObjectBase::CarryDecoy()
{
    cDecoi& body = cDecoiObj;
    if (body.decoyCarried)
        return;
    CarryBody(*this, body, body.decoyCarried, false);
}

void cEnemyObjectBase::CollideRect(float top, float bottom, float left, float right, int blockKind,
                                   std::uint8_t blockMarkA, std::uint8_t blockMarkB, float blockVerticalSpeed)
{
    landedThisTest = 0;
    if (!(right > boxLeft && boxRight > left && bottom > boxTop && boxBottom > top)) {
        UpdateHitBox();
        return;
    }
    // Which faces of the block another solid block covers; worked out once, on first need.
    BlockNeighbours neighbours;
    bool neighboursKnown = false;
    const auto cover = [&]() -> const BlockNeighbours& {
        if (!neighboursKnown) {
            neighbours = FindBlockNeighbours(top, bottom, left, right);
            neighboursKnown = true;
        }
        return neighbours;
    };

    // Deep inside a solid block: held where it was, and no other block moves it this frame.
    if ((blockKind == 2 || blockKind == 1) && top < y - 5.0f && bottom > y + 5.0f && left < x - 5.0f
        && right > x + 5.0f) {
        embedded = 1;
        nextX = x;
        nextY = y;
    }
    if (embedded) {
        UpdateHitBox();
        return;
    }

    const bool platform = blockKind == 5 && !ignoresKind5;
    bool landed = false;
    bool hitCeiling = false;
    if (blockKind == 2 || platform) {
        // Lands when its bottom came from above the block's top (3 px of slack, plus the
        // block's own fall this frame).
        if (top >= y + halfSizeY - (nextY - y) - 3.0f + blockVerticalSpeed && !cover().above) {
            onGround = 1;
            contact = 1;
            landedThisTest = 1;
            nextY = top - halfSizeY;
            if (fallSpeed >= 6.0f)
                cSEManager::Player(eSePlayer::BlockChakuchi).Play();
            fallSpeed = 0.0f;
            landed = true;
        }
    }
    if ((blockKind == 2 && !landed) || platform) {
        const bool overX = (left < nextX && nextX < right) || (left < x && x < right);
        if (overX && nextY - y < 0.0f && y > bottom && !cover().below) {
            contact = 1;
            landedThisTest = 1;
            const float below = bottom + halfSizeY + 4.0f;
            nextY = below;
            if (Brimel::Sin16(knockbackAngle) * knockbackSpeed < 0.0f)
                knockbackSpeed = 0.0f;
            fallSpeed = 0.0f;
            // boxTop is still the box from before this test.
            if (bottom > (below - y) + boxTop - 10.0f)
                nextY = below + 15.0f;
            hitCeiling = true;
        }
    }
    if (blockKind == 2 && !landed && !hitCeiling && !ignoresKind5) {
        const float committedTop = y - halfSizeY;
        const float committedBottom = y + halfSizeY;
        const bool side = (committedBottom > top && top > committedTop)
            || (committedBottom >= bottom && bottom >= committedTop)
            || (committedTop >= top && bottom >= committedBottom);
        // A marked block (a gimmick's own tile) stops nothing sideways.
        if (side && blockMarkA == 0 && blockMarkB == 0) {
            sideContact = 1;
            const float mid = (left + right) * 0.5f;
            if (mid > x) {
                if (Brimel::Cos16(knockbackAngle) * knockbackSpeed > 0.0f)
                    knockbackSpeed = 0.0f;
                if (!cover().left) {
                    contact = 1;
                    landedThisTest = 1;
                    if (turnsAtWalls == 1)
                        speed = -speed;
                    nextX = left - halfSizeX;
                }
            } else if (mid < x) {
                if (Brimel::Cos16(knockbackAngle) * knockbackSpeed < 0.0f)
                    knockbackSpeed = 0.0f;
                if (!cover().right) {
                    contact = 1;
                    landedThisTest = 1;
                    if (turnsAtWalls == 1)
                        speed = -speed;
                    nextX = right + halfSizeX;
                }
            }
        }
    }
    UpdateHitBox();
}

bool cEnemyObjectBase::ShapeHit(float sx, float sy, float sr) const
{
    if (rotatedBoxHitTest) {
        // The shot's centre turned into the box's own frame, then the nearest point of the box.
        const int back = static_cast<int>(0u - static_cast<std::uint32_t>(angle));
        const float dx = sx - x;
        const float dy = sy - y;
        const float c = Brimel::Cos16(back);
        const float s = Brimel::Sin16(back);
        const float tx = x + dx * c - dy * s;
        const float ty = y + dx * s + dy * c;
        const float nearX = std::max(x - halfSizeX, std::min(tx, x + halfSizeX));
        const float nearY = std::max(y - halfSizeY, std::min(ty, y + halfSizeY));
        return CharacterManager::Distance(tx, ty, nearX, nearY) <= sr;
    }
    if (boxHitTest)
        return boxLeft < sx + sr && sx - sr < boxRight && boxTop < sy + sr && sy - sr < boxBottom;
    return CharacterManager::Distance(x, y, sx, sy) <= sr + radius;
}

void cEnemyObjectBase::AppendPlusCount(std::u16string& out) const
{
    out = name;
    if (nameRank > 0) {
        out += u'+';
        for (const char c : std::to_string(nameRank))
            out += static_cast<char16_t>(c);
    }
}
