#include "actors/bodies/cPlayerBullet.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Shot kinds with a behaviour of their own in flight.
constexpr std::int32_t kFastAgeingKind = 4; // ages five times as fast
constexpr std::int32_t kIceKind = 5;        // becomes an ice bullet once in play
constexpr std::int32_t kDroppingKind = 7;   // leaves one object behind once in play
constexpr std::int32_t kIceBulletObject = 421;
// The object a dropping shot asks for; the factory knows no such kind, so nothing appears.
constexpr std::int32_t kDroppedObject = 509;
constexpr SoundEffectId kIceSound = 22;
constexpr float kIceAhead = 40.0f;
constexpr std::int32_t kSpinStep = 800;
constexpr std::int32_t kSolid = 2;
// A chip stops a shot only this far inside its top and bottom, so shots skim floors.
constexpr float kChipMargin = 5.0f;

// The sheets and colours of the styles (the sheets draw at four times brightness: 0x40 is
// neutral).
constexpr std::uint32_t kNeutral = 0xFF404040u;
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

std::int32_t Turn(std::int32_t angle, std::int32_t by)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) + static_cast<std::uint32_t>(by));
}

// The spread and speed fraction every spark draws, in that order.
int Spread() { return static_cast<int>((Brimel::RandNext() / 2) % 8001u) - 4000; }
float Fraction() { return static_cast<float>(Brimel::RandNext() % 100000001u) / 100000000.0f; }
// A whole-pixel offset in -range..range.
float Jitter(int range) { return static_cast<float>(static_cast<int>((Brimel::RandNext() / 2) % static_cast<std::uint32_t>(2 * range + 1)) - range); }

} // namespace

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

void cPlayerBullet::End()
{
    speed = 0.0f;
    spinFlag = 0;
    age = 0;
    style = 0;
    alpha = 0;
    active = 0;
}

void cPlayerBullet::Update()
{
    ++age;
    if (spinFlag == 0)
        flightAngle = Turn(flightAngle, kSpinStep);
    x += speed * Brimel::Cos16(flightAngle);
    y += speed * Brimel::Sin16(flightAngle);

    if (inPlay) {
        if (kind == kDroppingKind && !objectDropped) {
            g_CharacterManager.CreateObject({.kind = kDroppedObject, .x = x, .y = y});
            objectDropped = 1;
        }
        if (kind == kFastAgeingKind)
            age += 4;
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

    if (age >= life || pierceCount <= 0)
        End();
}

void cPlayerBullet::HitBlocks()
{
    hitThisFrame = 0;
    if (passesBlocks)
        return;
    CharacterManager& manager = g_CharacterManager;
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        const cEnemyObjectBase& o = *manager.objects[i];
        if (o.active != 1 || o.blockKind != kSolid)
            continue;
        const bool hit = o.boxHitTest == 1
            ? (x > o.boxLeft - 1.0f && x < o.boxRight + 1.0f && y > o.boxTop - 1.0f && y < o.boxBottom + 1.0f)
            : CharacterManager::Distance(x, y, o.x, o.y) <= o.radius;
        if (hit) {
            SpawnShotHitSparks(*this);
            return;
        }
    }
    for (const auto& record : manager.chips) {
        const cMapHitObjectBase& chip = *record;
        if (chip.onScreen == 1 && chip.kind == kSolid && chip.left < x && x < chip.right
            && chip.top + kChipMargin < y && y < chip.bottom - kChipMargin) {
            SpawnShotHitSparks(*this);
            return;
        }
    }
}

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
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    const auto cell = [&](int sheet, int c, std::int32_t angle, float scaleX, float scaleY, std::uint32_t colour) {
        DrawCellBySlot(sheet, c, sx, sy, kPriority, angle, 0, 0.5f, 0.5f, scaleX, scaleY, colour, true);
    };
    const auto particle = [&](int type, float speedOf, std::int32_t angle, int c, float scaleOf) {
        g_CharacterManager.CreateEffect(x, y, type, speedOf, angle, c, 255, 0.0f, scaleOf, 0.0f, 0, 0);
    };

    switch (style) {
    case 1: {
        // A wide slash cut from the bullets' picture, three frames of four draws each.
        if (drawCounter > 10)
            drawCounter = 0;
        const float frame = static_cast<float>(drawCounter / 4);
        DrawRectBySlot(kBulletPicture, 457.0f + 78.0f * frame, 216.0f, 78.0f, 52.0f, sx - 58.0f * s, sy - 39.0f * s,
                       117.0f * s, 78.0f * s, kPriority, flightAngle, 0.5f, 0.5f, MakeArgb(alpha, 64, 64, 64), 0);
        if (drawCounter % 3 == 0)
            for (int k = 0; k < 2; ++k) {
                const float dx = Jitter(20);
                const float dy = Jitter(20);
                g_CharacterManager.CreateEffect(x + dx, y + dy, 24, 1.0f, Turn(flightAngle, 0x8000), 0, 255, 0.0f,
                                                0.6f, 0.02f, 0, 0);
            }
        break;
    }
    case 2:
        cell(kOrbSheet, 0, flightAngle, s, s, kNeutral);
        if (drawCounter % 6 == 0)
            particle(17, 0.0f, 0, 0, 1.0f);
        break;
    case 3:
        spinAngle = Turn(spinAngle, -900);
        cell(kStarSheet, 0, spinAngle, 1.5f * s, 1.5f * s, 0xCD54545Eu);
        if (drawCounter % 5 == 0)
            particle(1, 2.0f, Turn(flightAngle, 0x8000), 9, 0.6f);
        if (drawCounter % 3 == 0)
            particle(2, 1.0f, Turn(flightAngle, 0x8000), 0, 0.5f);
        break;
    case 5:
        cell(kFlameSheet, 1 + (drawCounter / 4) % 4, 0, 1.0f, 0.7f, MakeArgb(alpha, 64, 64, 64));
        break;
    case 6:
        cell(kRingSheet, 1, 0, scale, scale, kGhost);
        break;
    case 7:
        // A pulse that swells and starts again, and passes through blocks.
        scale += 0.2f;
        if (scale > 1.2f)
            scale = 0.2f;
        cell(kPulseSheet, 0, 0, scale * s, scale * s, kGhost);
        passesBlocks = 1;
        break;
    case 8:
        cell(kShardSheet, 0, 0, 1.6f, 0.7f, kNeutral);
        break;
    case 9:
        cell(kShardSheet, static_cast<int>((Brimel::RandNext() / 2) % 4u), 0, 1.0f, 1.0f, kNeutral);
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
        cell(kSparkSheet, 4 + (drawCounter / 9) % 3, 0, scale, scale, 0xE9404040u);
        break;
    case 15:
        cell(kRingSheet, 4, flightAngle, 1.0f, 1.0f, 0xF0404040u);
        break;
    case 101:
        cell(kShardSheet, 0, flightAngle, 4.0f, 3.0f, kNeutral);
        // Its trail: an effect kind without a picture of its own, left where the shot passed.
        particle(150, 0.0f, Turn(flightAngle, 0x8000), 0, 1.0f);
        break;
    default:
        break;
    }
    if (style != 0)
        DrawCellBySlot(kGlowSheet, 0, sx, sy, kGlowPriority, 0, 1, 0.5f, 0.5f, 1.5f, 1.5f, kGlowColour, true);
}

void SpawnShotHitSparks(cPlayerBullet& shot)
{
    for (int round = 0; round < 7; ++round) {
        int d = Spread();
        float u = Fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 1, 12.0f + 7.0f * u, Turn(shot.flightAngle, d), 4, 250,
                                        -5.0f, 1.0f, 0.0f, 60, 0);
        d = Spread();
        u = Fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 1, 12.0f + 7.0f * u, Turn(shot.flightAngle, d), 2, 250,
                                        -6.0f, 2.0f, 0.0f, 40, 0);
        d = Spread();
        u = Fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 2, 8.0f + 5.0f * u, Turn(shot.flightAngle, d), 0, 200,
                                        -3.0f, 0.5f, -0.01f, 0, 0);
    }
    shot.End();
}

void SpawnHitSparks(const cPlayerBullet& shot)
{
    for (int round = 0; round < 7; ++round) {
        int d = Spread();
        float u = Fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 1, 12.0f + 6.0f * u, Turn(shot.flightAngle, d), 4, 255,
                                        0.0f, 1.0f, 0.0f, 0, 0);
        d = Spread();
        u = Fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 2, 8.0f + 5.0f * u, Turn(shot.flightAngle, d), 0, 250,
                                        -5.0f, 0.4f, 0.0f, 0, 0);
    }
}
