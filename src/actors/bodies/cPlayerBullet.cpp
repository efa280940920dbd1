/*
 * Runs a player shot through its frame. Update turns and moves it along its flight angle, then
 * handles the kinds that age faster, drop one object or turn into an ice bullet. HitBlocks stops
 * it against solid objects and on-screen solid chips. Draw paints its style and a glow. Every
 * block stop goes through SpawnShotHitSparks, which sprays 21 effects from the shot and then ends
 * it. Draw also changes drawCounter, spinAngle, scale and passesBlocks, so drawing carries state
 * from one frame into the next.
 */
#include "actors/bodies/cPlayerBullet.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Shot kinds with a behaviour of their own in flight.
constexpr std::int32_t kFastAgeingKind = 4; // ages five times as fast
constexpr std::int32_t kIceKind = 5;        // becomes an ice bullet once in play
constexpr std::int32_t kDroppingKind = 7;   // leaves one object behind once in play
constexpr std::int32_t kIceBulletObject = 421;
// The object a dropping shot asks for; the factory knows no such kind, so nothing appears.
constexpr std::int32_t kDroppedObject = 509;
constexpr SoundEffectId kIceSound = 22;
// The ice bullet starts 40 times the heading's cosine along x from the shot; its y is the shot's
// own.
constexpr float kIceAhead = 40.0f;
// Added to the flight angle each frame while spinFlag is 0; at constant speed such a shot turns at
// a steady rate.
constexpr std::int32_t kSpinStep = 800;
// The block kind and chip kind that stop a shot; objects and chips of any other kind let it
// through.
constexpr std::int32_t kSolid = 2;
// A chip stops a shot only this far inside its top and bottom, so shots skim floors.
constexpr float kChipMargin = 5.0f;

// The sheets and colours of the styles (the sheets draw at four times brightness: 0x40 is
// neutral).
constexpr std::uint32_t kNeutral = 0xFF404040u;
// The translucent colour shared by the ring (6) and pulse (7) styles.
constexpr std::uint32_t kGhost = 0x962F3240u;
constexpr int kBulletPicture = 22;
constexpr int kSparkSheet = 23;
constexpr int kBulletSheet = 27;
constexpr int kShardSheet = 47;
constexpr int kRingSheet = 48;
constexpr int kOrbSheet = 49;
constexpr int kPulseSheet = 50;
constexpr int kFlameSheet = 53;
constexpr int kSpinnerSheet = 54;
constexpr int kStarSheet = 78;
constexpr int kGlowSheet = 95;
constexpr std::uint32_t kGlowColour = 0x2828281Eu;

// Adds in unsigned arithmetic, so a sum past the int32 range wraps modulo 2^32 instead of
// overflowing: Turn(0x7FFFFFFF, 1) gives INT32_MIN.
std::int32_t Turn(std::int32_t angle, std::int32_t by)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) + static_cast<std::uint32_t>(by));
}

// The spread and speed fraction every spark draws, in that order.
int Spread() { return Brimel::RandBelow(8001u) - 4000; }
float Fraction() { return Brimel::RandFraction(); }
// A whole-pixel offset in -range..range.
float Jitter(int range)
{
    // RandBelow(2 * range + 1) gives 0..2 * range, so Jitter(20) spans -20..20, which is 41
    // values.
    return static_cast<float>(Brimel::RandBelow(static_cast<std::uint32_t>(2 * range + 1)) - range);
}

} // namespace

// The box uses the radius already set, so radius must be assigned before placing the shot.
// Previous and start points equal the position, so the shot begins with no prior movement.
void cPlayerBullet::SetPosition(const float& px, const float& py)
{
    x = px;
    y = py;
    previousX = px;
    previousY = py;
    startX = px;
    startY = py;
    boxTop = py - radius;
    boxLeft = px - radius;
    boxRight = px + radius;
    boxBottom = py + radius;
}

// Order matters: age first, then the turn and move, then the in-play kinds at the new position,
// then the end test. The ice kind returns early and never reaches that test.
void cPlayerBullet::Update()
{
    ++age;
    if (spinFlag == 0)
        flightAngle = Turn(flightAngle, kSpinStep);
    // Speed is applied along the angle after any turn, so a spinning shot moves on its new heading
    // in the same frame.
    x += speed * Brimel::Cos16(flightAngle);
    y += speed * Brimel::Sin16(flightAngle);

    if (inPlay) {
        // objectDropped keeps the drop to one object per shot, however many frames inPlay stays
        // set; End leaves this flag as it is.
        if (kind == kDroppingKind && !objectDropped) {
            g_CharacterManager.CreateObject({.kind = kDroppedObject, .x = x, .y = y});
            objectDropped = 1;
        }
        // With the ++ above, this ages the shot five a frame: a life of 60 is spent in 12 frames.
        if (kind == kFastAgeingKind)
            age += 4;
        // The shot ends in the first frame it is in play. It hands its speed, truncated to int,
        // and its heading to the new object.
        if (kind == kIceKind) {
            g_CharacterManager.CreateObject({.kind = kIceBulletObject,
                                             .param = static_cast<int>(speed),
                                             .angle = flightAngle,
                                             .x = x + Brimel::Cos16(flightAngle) * kIceAhead,
                                             .y = y});
            cSEManager::Play(kIceSound);
            End();
            return;
        }
    }

    // A life of 0, or a pierce count of 0 or less, ends the shot on its first update, since age is
    // already 1 by then.
    if (age >= life || pierceCount <= 0)
        End();
}

// hitThisFrame is cleared before the pass-through check, so it is 0 after this call for every
// shot. Solid objects are tested before chips. The first block that stops the shot sprays sparks
// and ends it, so one call never stops a shot twice.
void cPlayerBullet::HitBlocks()
{
    hitThisFrame = 0;
    if (passesBlocks)
        return;
    CharacterManager& manager = g_CharacterManager;
    const auto stops = [this](const cEnemyObjectBase& o) {
        if (o.active != 1 || o.blockKind != kSolid)
            return false;
        // Box blocks get one pixel of slack on each side under strict comparisons: a box from 100
        // to 132 stops x strictly between 99 and 133. Round blocks stop a shot at a centre
        // distance of at most their radius.
        return o.boxHitTest == 1
            ? (x > o.boxLeft - 1.0f && x < o.boxRight + 1.0f && y > o.boxTop - 1.0f && y < o.boxBottom + 1.0f)
            : CharacterManager::Distance(x, y, o.x, o.y) <= o.radius;
    };
    // Any block hit gives the same sparks. A round block is measured from its centre, which its
    // box need not hold, so the grid is asked for every object that may block, not for those near.
    if (manager.broadPhase) {
        std::vector<std::int32_t> blocks;
        // The grid supplies every object that may block; the same stops test as the full scan
        // below then decides.
        manager.objectGrid.AddBlocks(blocks);
        for (const std::int32_t i : blocks)
            if (stops(*manager.objects[static_cast<std::size_t>(i)])) {
                SpawnShotHitSparks(*this);
                return;
            }
    } else {
        for (const auto& record : manager.objects)
            if (stops(*record)) {
                SpawnShotHitSparks(*this);
                return;
            }
    }
    const auto hits = [this](const cMapHitObjectBase& chip) {
        // Strict on all sides: a chip spanning y 100 to 132 stops y only strictly between 105 and
        // 127, and x must lie strictly inside left and right.
        return chip.onScreen == 1 && chip.kind == kSolid && chip.left < x && x < chip.right
            && chip.top + kChipMargin < y && y < chip.bottom - kChipMargin;
    };
    // The first chip hit ends the test, and any chip hit gives the same sparks.
    if (manager.broadPhase) {
        std::vector<std::int32_t> near;
        // The query range is the shot's single point.
        manager.chipGrid.Query(y, y, x, x, near);
        for (const std::int32_t i : near)
            if (hits(*manager.chips[static_cast<std::size_t>(i)])) {
                SpawnShotHitSparks(*this);
                return;
            }
        // The grid path ends here when no chip stopped the shot, so the full chip scan below runs
        // only with the broad phase off.
        return;
    }
    for (const auto& record : manager.chips)
        if (hits(*record)) {
            SpawnShotHitSparks(*this);
            return;
        }
}

// Power below 1, or strictly between 2 and 3, keeps the normal size. From 1 to 2 the factor is 1 +
// 0.17 * power, so power 2 gives 1.34. From 3 up it is 1 + 0.15 * power, so power 3 gives 1.45,
// capped at 9 once power passes about 53.3.
float cPlayerBullet::SizeFactor() const
{
    if (power < 1.0f || (power > 2.0f && power < 3.0f))
        return 1.0f;
    if (power <= 2.0f)
        return std::min(9.0f, 1.0f + power * 0.17f);
    return std::min(9.0f, 1.0f + power * 0.15f);
}

void cPlayerBullet::Draw()
{
    ++drawCounter;
    const float s = SizeFactor();
    // Sprites are placed in view coordinates; the effects below are created at the world position.
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    const auto cell = [&](int sheet, int c, std::int32_t angle, float scaleX, float scaleY, std::uint32_t colour) {
        DrawCell({.slot = sheet, .cell = c, .x = sx, .y = sy, .priority = kPriority, .angle = angle, .scaleX = scaleX,
                  .scaleY = scaleY, .colour = colour});
    };
    const auto particle = [&](EffectKind kind, float speedOf, std::int32_t angle, int c, float scaleOf) {
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = kind, .speed = speedOf, .angle = angle,
                                         .cell = c, .scale = scaleOf});
    };

    switch (style) {
    case 1: {
        // A wide slash cut from the bullets' picture, three frames of four draws each.
        if (drawCounter > 10)
            drawCounter = 0;
        // The counter runs 0..10 and wraps to 0 after 10, so frame takes 0, 1 and 2, and the
        // source x steps through 457, 535 and 613.
        const float frame = static_cast<float>(drawCounter / 4);
        // The 117 x 78 destination, scaled by the size factor, is placed about the shot, with 58
        // and 39 as its halves rounded down.
        DrawRect({.slot = kBulletPicture, .srcX = 457.0f + 78.0f * frame, .srcY = 216.0f, .srcWidth = 78.0f,
                  .srcHeight = 52.0f, .dstX = sx - 58.0f * s, .dstY = sy - 39.0f * s, .dstWidth = 117.0f * s,
                  .dstHeight = 78.0f * s, .priority = kPriority, .angle = flightAngle,
                  .colour = MakeArgb(alpha, 64, 64, 64)});
        // On counts 0, 3, 6 and 9, two bursts appear within 20 px of the shot, aimed 0x8000 from
        // the flight angle.
        if (drawCounter % 3 == 0)
            for (int k = 0; k < 2; ++k) {
                const float dx = Jitter(20);
                const float dy = Jitter(20);
                g_CharacterManager.CreateEffect({.x = x + dx, .y = y + dy, .kind = EffectKind::kBurst, .speed = 1.0f,
                                                 .angle = Turn(flightAngle, 0x8000), .scale = 0.6f,
                                                 .scaleStep = 0.02f});
            }
        break;
    }
    case 2:
        cell(kOrbSheet, 0, flightAngle, s, s, kNeutral);
        // Every sixth draw leaves a still particle at the shot.
        if (drawCounter % 6 == 0)
            particle(EffectKind::kFlipBook17, 0.0f, 0, 0, 1.0f);
        break;
    case 3:
        // Each draw turns the star by -900. A particle follows every fifth draw and a spark every
        // third.
        spinAngle = Turn(spinAngle, -900);
        cell(kStarSheet, 0, spinAngle, 1.5f * s, 1.5f * s, 0xCD54545Eu);
        if (drawCounter % 5 == 0)
            particle(EffectKind::kParticle, 2.0f, Turn(flightAngle, 0x8000), 9, 0.6f);
        if (drawCounter % 3 == 0)
            particle(EffectKind::kSpark, 1.0f, Turn(flightAngle, 0x8000), 0, 0.5f);
        break;
    case 5:
        // Cells 1 to 4 in turn, four draws each, unrotated and squashed to 0.7 height.
        cell(kFlameSheet, 1 + (drawCounter / 4) % 4, 0, 1.0f, 0.7f, MakeArgb(alpha, 64, 64, 64));
        break;
    case 6:
        // Drawn at the scale field, which this style does not change.
        cell(kRingSheet, 1, 0, scale, scale, kGhost);
        break;
    case 7:
        // A pulse that swells and starts again, and passes through blocks.
        scale += 0.2f;
        // The scale rises 0.2 a draw and drops back to 0.2 once it passes 1.2.
        if (scale > 1.2f)
            scale = 0.2f;
        cell(kPulseSheet, 0, 0, scale * s, scale * s, kGhost);
        // Set at draw time, so a pulse not yet drawn, such as one away from the view, still goes
        // through the block test.
        passesBlocks = 1;
        break;
    case 8:
        cell(kShardSheet, 0, 0, 1.6f, 0.7f, kNeutral);
        break;
    case 9:
        // A random cell among the first four on each draw, so the shard flickers; this costs one
        // random draw per frame.
        cell(kShardSheet, Brimel::RandBelow(4u), 0, 1.0f, 1.0f, kNeutral);
        break;
    case 10:
        spinAngle = Turn(spinAngle, 700);
        cell(kSpinnerSheet, 2, spinAngle, 1.0f, 1.0f, kNeutral);
        break;
    case 11:
        spinAngle = Turn(spinAngle, 4500);
        cell(kRingSheet, 1, spinAngle, 1.0f, 1.0f, kNeutral);
        break;
    case 12:
        cell(kRingSheet, 2, flightAngle, 1.0f, 1.0f, kNeutral);
        break;
    case 13:
        cell(kBulletSheet, 0, flightAngle, 1.0f, 1.0f, kNeutral);
        break;
    case 14:
        // Cells 4 to 6 in turn, nine draws each.
        cell(kSparkSheet, 4 + (drawCounter / 9) % 3, 0, scale, scale, 0xE9404040u);
        break;
    case 15:
        cell(kRingSheet, 4, flightAngle, 1.0f, 1.0f, 0xF0404040u);
        break;
    case 101:
        cell(kShardSheet, 0, flightAngle, 4.0f, 3.0f, kNeutral);
        // Its trail: an effect kind without a picture of its own, left where the shot passed.
        particle(EffectKind::kInert150, 0.0f, Turn(flightAngle, 0x8000), 0, 1.0f);
        break;
    default:
        break;
    }
    // Every nonzero style gets the glow, including numbers with no case here such as 4, which draw
    // only the glow. Style 0 draws nothing at all.
    if (style != 0)
        DrawCell({.slot = kGlowSheet, .cell = 0, .x = sx, .y = sy, .priority = kGlowPriority, .flip = 1,
                  .scaleX = 1.5f, .scaleY = 1.5f, .colour = kGlowColour});
}

// Seven rounds of three effects, 21 in all, each drawing its spread and then its fraction. The
// particles fly at 12 to 19 and the spark at 8 to 13. All head within 4000 either side of the
// flight angle and start 2 px below the shot.
void SpawnShotHitSparks(cPlayerBullet& shot)
{
    for (int round = 0; round < 7; ++round) {
        int d = Spread();
        float u = Fraction();
        g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y + 2.0f, .kind = EffectKind::kParticle,
                                         .speed = 12.0f + 7.0f * u, .angle = Turn(shot.flightAngle, d), .cell = 4,
                                         .alpha = 250, .alphaStep = -5.0f, .life = 60});
        d = Spread();
        u = Fraction();
        g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y + 2.0f, .kind = EffectKind::kParticle,
                                         .speed = 12.0f + 7.0f * u, .angle = Turn(shot.flightAngle, d), .cell = 2,
                                         .alpha = 250, .alphaStep = -6.0f, .scale = 2.0f, .life = 40});
        d = Spread();
        u = Fraction();
        g_CharacterManager.CreateEffect({.x = shot.x, .y = shot.y + 2.0f, .kind = EffectKind::kSpark,
                                         .speed = 8.0f + 5.0f * u, .angle = Turn(shot.flightAngle, d), .alpha = 200,
                                         .alphaStep = -3.0f, .scale = 0.5f, .scaleStep = -0.01f});
    }
    // The shot ends only after every effect has read its position and angle.
    shot.End();
}
