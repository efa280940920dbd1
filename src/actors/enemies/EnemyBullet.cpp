/*
 * Runs each pooled enemy shot through its frame. Action moves nextX and nextY by the motion its
 * phase picks (straight, falling, changing speed, turning, homing or crawling), adds the step to
 * travelled, ends the bullet on its life limits and copies the move to x and y. Update then tests
 * the world once the bullet has flown kNoWallTravel, drops trail embers and fades the last frames.
 * CollideWorld checks solid objects first and solid chips second: phase 9 bounces, and every other
 * phase sparks and ends. Draw finds the look by variant and also sets the radius, touchTag, spin
 * and noWorldCollision that the collision code reads.
 */
#include "actors/enemies/EnemyBullet.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/enemies/BulletLookTable.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <vector>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using namespace bullet_looks;

// Hard cap: a bullet ends once frameCounter passes this, whatever its lifetime, even -1.
constexpr std::int32_t kLongestLife = 3599;
constexpr std::int32_t kUnlimited = -1;
// A lifetime of 0 stands for this many frames, in both Action and Update.
constexpr std::int32_t kLifeForZero = 1200;
// Frames at the end of a limited lifetime during which Update lowers alpha.
constexpr std::int32_t kFadeFrames = 10;
constexpr float kNoWallTravel = 10.0f;   // no wall test before the bullet has flown this far
// Until a bullet has travelled this far, it ignores solid objects of kTurretKind.
constexpr float kLeaveTurretTravel = 80.0f;
constexpr std::int32_t kTurretKind = 180;
constexpr std::int32_t kArrowPanelKind = 30;
// The variant whose bullets drop embers every third frame in Update.
constexpr int kTrailPattern = 41;

// Keeps the low 32 bits of v as a signed int, so angle sums wrap instead of overflowing; for
// example, Wrap(0x100000005) is 5.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// A table colour with a non-zero top byte is used unchanged; with a zero top byte, the bullet's
// alpha becomes its alpha over the same RGB.
std::uint32_t ColourOf(std::uint32_t colour, std::int32_t alpha)
{
    if ((colour >> 24) != 0)
        return colour;
    return MakeArgb(alpha, static_cast<std::int32_t>((colour >> 16) & 0xFF),
                    static_cast<std::int32_t>((colour >> 8) & 0xFF), static_cast<std::int32_t>(colour & 0xFF));
}

int RandSpread(std::uint32_t n) { return Brimel::RandBelow(n); }

// A rectangle of the world, solid to bullets.
struct BulletSolid
{
    // World units, with y growing downward, so top is less than bottom.
    float top, bottom, left, right;
};

// The solid rectangles a crawling bullet follows (chips of kind 2, solid objects, arrow panels),
// chips first, each list in its order. With the broad phase only those whose box may meet `near`
// are visited: the visitor must ignore every rectangle that does not overlap it.
template <typename Visit>
void ForEachSolid(const BulletSolid& near, const Visit& visit)
{
    CharacterManager& m = g_CharacterManager;
    const auto chip = [&](const cMapHitObjectBase& c) {
        if (c.kind == 2)
            visit(BulletSolid {c.top, c.bottom, c.left, c.right});
    };
    const auto object = [&](const cEnemyObjectBase& o) {
        if (!o.removed && (o.blockKind == 2 || o.kind == kArrowPanelKind))
            visit(BulletSolid {o.boxTop, o.boxBottom, o.boxLeft, o.boxRight});
    };
    // Without the broad phase, every chip and every object is visited, and the visitor's own
    // overlap test does all the filtering.
    if (!m.broadPhase) {
        for (const auto& c : m.chips)
            chip(*c);
        for (const auto& o : m.objects)
            object(*o);
        return;
    }
    // One vector holds the chip indices and then the object indices; each index selects from its
    // own list.
    std::vector<std::int32_t> candidates;
    m.chipGrid.Query(near.top, near.bottom, near.left, near.right, candidates);
    for (const std::int32_t i : candidates)
        chip(*m.chips[static_cast<std::size_t>(i)]);
    m.objectGrid.Query(near.top, near.bottom, near.left, near.right, candidates);
    for (const std::int32_t i : candidates)
        object(*m.objects[static_cast<std::size_t>(i)]);
}

// The test is strict, so boxes that only share an edge do not overlap: a.right == b.left gives
// false. Crawl's snaps rely on this.
bool Overlaps(const BulletSolid& a, const BulletSolid& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Draw later replaces kDefaultRadius with the radius from the look table.
EnemyBullet::EnemyBullet()
{
    kind = kStoredKind;
    halfSizeX = 32.0f;
    halfSizeY = 32.0f;
    radius = kDefaultRadius;
}

// Clears variant, and clears phase so no motion runs. Clearing travelled makes a reused bullet
// wait kNoWallTravel again before its wall tests.
void EnemyBullet::End()
{
    active = 0;
    variant = 0;
    phase = 0;
    travelled = 0.0f;
}

void EnemyBullet::SparkBurst()
{
    // Each spark gets speed 4 plus RandSpread(5), and a heading of angle plus RandSpread(6001) -
    // 3000, so the sparks scatter around the direction of flight.
    for (int i = 0; i < 3; ++i) {
        const float sparkSpeed = static_cast<float>(4 + RandSpread(5));
        const int heading = Wrap(static_cast<std::int64_t>(angle) + RandSpread(6001) - 3000);
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .speed = sparkSpeed,
                                         .angle = heading, .cell = 6, .scale = 0.4f, .scaleStep = -0.01f, .life = 40});
    }
}

// Only phases 1, 4, 7, 8 and 9 add to travelled. Turning (13), homing (3) and crawling (10) never
// reach kNoWallTravel by moving, so Update gives them no world test.
void EnemyBullet::Action()
{
    ++frameCounter;
    const float startX = nextX;
    const float startY = nextY;
    // True on every frame when pauseFrames is 0. Otherwise it is true only for the first
    // pauseFrames frames: with pauseFrames 30, the bullet turns on frames 1 to 30 and then flies
    // straight.
    const bool turning = pauseFrames == 0 || frameCounter <= pauseFrames;
    const auto straight = [this] {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    };
    bool counts = false;
    switch (phase) {
    case 1:
    case 9:
        straight();
        counts = true;
        break;
    case 4: {
        straight();
        // Gravity adds 0.14 per frame only while the downward speed (the straight part plus
        // fallSpeed) is at most 10. At angle 0, the additions stop once fallSpeed passes 10.
        if (speed * Brimel::Sin16(angle) + fallSpeed <= 10.0f)
            fallSpeed += 0.14f;
        fallSpeed = std::clamp(fallSpeed, -20.0f, 20.0f);
        nextY += fallSpeed;
        counts = true;
        break;
    }
    case 7:
        // extra0 is the change of speed per frame. Phase 7 lets speed go negative and fly
        // backwards, while phase 8 stops at 0 when slowing.
        speed += extra0;
        straight();
        counts = true;
        break;
    case 8:
        speed += extra0;
        if (extra0 < 0.0f && speed < 0.0f)
            speed = 0.0f;
        straight();
        counts = true;
        break;
    case 13:
        straight();
        // extra0 is the turn per frame, wrapped.
        if (turning)
            angle = Wrap(static_cast<std::int64_t>(angle) + static_cast<std::int64_t>(extra0));
        break;
    case 3: {
        straight();
        if (turning) {
            const int target = Brimel::Atan2Float(cPlayerObj.x - nextX, cPlayerObj.y - nextY);
            // The signed difference on one turn decides the shorter way round.
            const auto diff = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                static_cast<std::uint32_t>(target) - static_cast<std::uint32_t>(angle)));
            // Turns by extra0 each frame toward the player. With angle 0x1000 and target 0xF000,
            // the difference wraps to -0x2000, so the angle drops by extra0.
            const auto step = static_cast<std::int64_t>(extra0);
            angle = Wrap(static_cast<std::int64_t>(angle) + (diff >= 0 ? step : -step));
        }
        break;
    }
    case 10:
        // Crawl moves nextX and nextY by itself and may End the bullet.
        Crawl();
        break;
    default:
        break;
    }
    if (counts)
        travelled += std::fabs(nextX - startX) + std::fabs(nextY - startY);

    // A lifetime of -1 skips only this test; the kLongestLife cap and hp <= 0 still end the
    // bullet.
    const std::int32_t life = lifetime == 0 ? kLifeForZero : lifetime;
    if ((lifetime != kUnlimited && frameCounter >= life) || frameCounter > kLongestLife || hp <= 0.0f)
        End();
    // Nothing else commits a bullet's move.
    x = nextX;
    y = nextY;
}

void EnemyBullet::Update()
{
    // A hit in CollideWorld clears active, which skips the trail and the fade below.
    if (travelled >= kNoWallTravel && noWorldCollision == 0)
        CollideWorld();
    if (!active)
        return;

    if (variant == kTrailPattern && frameCounter % 3 == 0) {
        const int dx = RandSpread(41) - 20;
        const int dy = RandSpread(41) - 20;
        // Each ember sits within a spread of about 20 around (x + 9, y + 6). Its heading is offset
        // from the flight by 31768 plus RandSpread(2001), which is near half a turn.
        const int heading = Wrap(static_cast<std::int64_t>(angle) + 31768 + RandSpread(2001));
        g_CharacterManager.CreateEffect({.x = x + 9.0f + static_cast<float>(dx), .y = y + 6.0f + static_cast<float>(dy),
                                         .kind = EffectKind::kEmber, .speed = 3.0f, .angle = heading});
    }

    // A lifetime of 0 has no fade. With lifetime 100 and alpha 255, frames 90 to 99 lower alpha by
    // 15 each, down to 105, and Action ends the bullet on frame 100.
    if (lifetime == 0) {
        if (frameCounter >= kLifeForZero)
            End();
    } else if (lifetime != kUnlimited && frameCounter >= lifetime - kFadeFrames) {
        charging = 0;
        alpha -= 15;
        if (alpha < 0 || frameCounter >= lifetime)
            End();
    }
}

// Objects come first, then chips. Phase 9 reflects and steps once per hit, then carries on with
// the moved box; any other phase ends the bullet on its first hit.
void EnemyBullet::CollideWorld()
{
    CharacterManager& m = g_CharacterManager;
    // Rebuilt on each use, because stepOnce moves x and y directly.
    const auto box = [this] { return BulletSolid {y - radius, y + radius, x - radius, x + radius}; };
    const auto stepOnce = [this] {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
        x = nextX;
        y = nextY;
    };

    // Only a solid object the box overlaps does anything. With the broad phase the objects come
    // from the grid, asked again, for those further down the list, after every bounce moves the
    // box.
    std::vector<std::int32_t> near;
    std::size_t next = 0;
    bool ask = true;
    // In the broad phase, i is a cursor. Each query uses lower_bound to resume at the first
    // candidate at or after i, so objects already passed are not visited again. This treats near
    // as sorted ascending.
    for (std::size_t i = 0; active; ++i) {
        if (m.broadPhase) {
            if (ask) {
                const BulletSolid b = box();
                m.objectGrid.Query(b.top, b.bottom, b.left, b.right, near);
                next = static_cast<std::size_t>(
                    std::lower_bound(near.begin(), near.end(), static_cast<std::int32_t>(i)) - near.begin());
                ask = false;
            }
            if (next == near.size())
                break;
            i = static_cast<std::size_t>(near[next++]);
        }
        // An index past the list ends the scan.
        if (i >= m.objects.size())
            break;
        cEnemyObjectBase& o = *m.objects[i];
        if (o.removed || o.blockKind != 2)
            continue;
        if (!Overlaps(box(), BulletSolid {o.boxTop, o.boxBottom, o.boxLeft, o.boxRight}))
            continue;
        if (phase == 9) {
            // Mirrors the heading across the horizontal, so 0x3000 becomes 0xD000 and a negative
            // angle is negated. The vertical motion flips whichever face was hit.
            angle = angle > 0 ? Wrap(0x10000LL - angle) : Wrap(-static_cast<std::int64_t>(angle));
            stepOnce();
            ask = true;
            continue;
        }
        // A turret's own shots start inside it.
        if (o.kind == kTurretKind && travelled < kLeaveTurretTravel)
            continue;
        // The object receives the touchTag that Draw last set. End clears active, which ends the
        // loop.
        o.touchedTag = touchTag;
        SparkBurst();
        End();
    }

    // With the broad phase the chips come from the grid: the first solid chip further down the
    // list than the last hit that meets the box, asked again after every bounce moves the box.
    next = 0;
    ask = true;
    std::size_t i = 0;
    // Unlike objects, a bullet that does not bounce breaks on the first solid chip it overlaps.
    for (;; ++i) {
        if (m.broadPhase) {
            if (ask) {
                const BulletSolid b = box();
                m.chipGrid.Query(b.top, b.bottom, b.left, b.right, near);
                next = static_cast<std::size_t>(
                    std::lower_bound(near.begin(), near.end(), static_cast<std::int32_t>(i)) - near.begin());
                ask = false;
            }
            if (next == near.size())
                break;
            i = static_cast<std::size_t>(near[next++]);
        }
        if (i >= m.chips.size() || !active)
            break;
        const cMapHitObjectBase& c = *m.chips[i];
        if (c.kind != 2)
            continue;
        const BulletSolid b = box();
        if (!Overlaps(b, BulletSolid {c.top, c.bottom, c.left, c.right}))
            continue;
        if (phase != 9) {
            SparkBurst();
            End();
            break;
        }
        ask = true;
        const std::int64_t a = angle;
        std::int64_t turned = a;
        // Each face the box edge lies within 10 units of applies its rule, so a corner can apply
        // two. Each rule picks its branch by the sign of the original a and works on turned.
        // Hitting the left face with a = 0x1000 (right, slightly down) gives 0x7000 (left,
        // slightly down).
        if (b.right >= c.left && b.right <= c.left + 10.0f)
            turned = a > 0 ? 0x8000 - turned : (a < 0 ? 3 * turned - 0x8000 : turned);
        if (b.left <= c.right && b.left >= c.right - 10.0f)
            turned = a < 0 ? 3 * turned - 0x8000 : (a > 0 ? 0x8000 - turned : turned);
        if (b.bottom >= c.top && b.bottom <= c.top + 10.0f)
            turned = a < 0 ? 3 * turned : (a > 0 ? 0x10000 - turned : turned);
        if (b.top <= c.bottom && b.top >= c.bottom - 10.0f)
            turned = a < 0 ? -turned : (a > 0 ? 0x10000 - turned : turned);
        angle = Wrap(turned);
        // This commits the bounce step directly, and ask makes the next pass re-query from the
        // moved box.
        stepOnce();
    }
}

void EnemyBullet::Crawl()
{
    const cStageWorld& w = g_StageWorld;
    // Ends when more than 40 units off the left or top, or within 20 units of the right or bottom
    // map edge.
    if (nextX <= -40.0f || nextY <= -40.0f || nextX >= w.mapWidthF - 20.0f || nextY >= w.mapHeightF - 20.0f) {
        End();
        return;
    }
    // Heading 0 right, 1 down, 2 left, 3 up; the face it follows lies on the side a quarter turn
    // clockwise of the heading (a floor below a bullet crawling right).
    const int heading = static_cast<int>(((static_cast<std::uint32_t>(angle) + 0x2000u) >> 14) & 3u);
    const int side = (heading + 1) & 3;
    const float r = radius;
    const std::array<float, 4> dx {1.0f, 0.0f, -1.0f, 0.0f};
    const std::array<float, 4> dy {0.0f, 1.0f, 0.0f, -1.0f};
    // Whether the bullet had a face on the previous frame, which decides the corner turn below.
    const bool hadSupport = crawlSupported0 != 0;

    // The crawl moves along one axis only, whatever the exact angle.
    nextX += speed * dx[static_cast<std::size_t>(heading)];
    nextY += speed * dy[static_cast<std::size_t>(heading)];

    // Blocked ahead: the edge snaps onto the face and the bullet turns away from its side, so the
    // wall it met becomes the face it follows.
    bool blocked = false;
    const BulletSolid body {nextY - r, nextY + r, nextX - r, nextX + r};
    ForEachSolid(body, [&](const BulletSolid& s) {
        if (blocked || !Overlaps(body, s))
            return;
        switch (heading) {
        // Only a solid ahead of the new centre blocks the bullet. Snapping to s.left - r leaves
        // the box edge on the face, where the strict Overlaps test no longer counts it.
        case 0: if (nextX < s.left) { nextX = s.left - r; blocked = true; } break;
        case 1: if (nextY < s.top) { nextY = s.top - r; blocked = true; } break;
        case 2: if (nextX > s.right) { nextX = s.right + r; blocked = true; } break;
        default: if (nextY > s.bottom) { nextY = s.bottom + r; blocked = true; } break;
        }
    });
    if (blocked) {
        // A quarter turn counter-clockwise makes the old heading the new side. Heading 0 blocked
        // becomes 0xC000 (up), with the wall on its right.
        angle = ((heading + 3) & 3) * 0x4000;
        crawlSupported0 = 1;
        return;
    }

    // Support: a face touching the box on the side. The far end of the face along the heading
    // is kept, so a row of tiles is followed as one face.
    const float probe = 1.0f;
    // The box reaches 1 unit further on the side only, because a box merely touching a face would
    // fail the strict overlap test.
    const BulletSolid feel {nextY - r + (side == 3 ? -probe : 0.0f), nextY + r + (side == 1 ? probe : 0.0f),
                     nextX - r + (side == 2 ? -probe : 0.0f), nextX + r + (side == 0 ? probe : 0.0f)};
    bool supported = false;
    float face = 0.0f;
    float farEnd = 0.0f;
    ForEachSolid(feel, [&](const BulletSolid& s) {
        if (!Overlaps(feel, s))
            return;
        float f = 0.0f;
        float e = 0.0f;
        switch (side) {
        // A solid counts only if it lies on the side, so nextX must not be past its left edge.
        case 0: if (nextX > s.left) return; f = s.left; break;
        case 1: if (nextY > s.top) return; f = s.top; break;
        case 2: if (nextX < s.right) return; f = s.right; break;
        default: if (nextY < s.bottom) return; f = s.bottom; break;
        }
        switch (heading) {
        case 0: e = s.right; break;
        case 1: e = s.bottom; break;
        case 2: e = s.left; break;
        default: e = s.top; break;
        }
        // Among several touching solids, the face and far end come from the one reaching furthest
        // along the heading; for heading 0, that is the largest right edge.
        const bool further = !supported || (heading == 0 || heading == 1 ? e > farEnd : e < farEnd);
        if (further) {
            face = f;
            farEnd = e;
        }
        supported = true;
    });
    if (supported) {
        switch (side) {
        case 0: nextX = face - r; break;
        case 1: nextY = face - r; break;
        case 2: nextX = face + r; break;
        default: nextY = face + r; break;
        }
        // extra2 keeps the far end for rounding the corner later.
        extra2 = farEnd;
        crawlSupported0 = 1;
        return;
    }
    if (hadSupport) {
        // Past the end of its face: round the corner, back against the face's far side.
        switch (heading) {
        // Heading 0 losing its floor: x moves to extra2 + r, just past the floor's end. The turn
        // to heading 1 (down) puts the floor's right edge on side 2.
        case 0: nextX = extra2 + r; break;
        case 1: nextY = extra2 + r; break;
        case 2: nextX = extra2 - r; break;
        default: nextY = extra2 - r; break;
        }
        angle = ((heading + 1) & 3) * 0x4000;
    }
    // Cleared even after rounding a corner, so a bullet that still finds no face does not turn
    // again and moves straight until it is blocked.
    crawlSupported0 = 0;
}

void EnemyBullet::Draw()
{
    const BulletLook* look = FindLook(variant);
    // Without a look, nothing is drawn and radius, touchTag and spin keep their old values.
    if (!look)
        return;
    const int n = variant;
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    // Pattern 49 sets its radius on its first frame only and keeps whatever it has afterwards.
    if (n != 49)
        radius = look->radius;
    else if (frameCounter <= 1)
        radius = 15.0f;
    touchTag = look->touchTag;

    int drawCell = look->cell;
    float drawScale = look->width;
    // The table gives the source position as a linear function of the variant, so the patterns of
    // one group step across the sheet.
    int srcX = look->ax * n + look->bx;
    const int srcY = look->ay * n + look->by;
    float dstW = look->width;
    float dstH = look->height;
    float left = sx - dstW / 2.0f;
    float top = sy - dstH / 2.0f;

    switch (n) {
    case 41:
    case 42: {
        // subCounter above 10 returns to 0, so srcX is 457, 535 or 613 for subCounter 0–3, 4–7 and
        // 8–10.
        if (subCounter > 10)
            subCounter = 0;
        srcX = subCounter / 4 * 78 + 457;
        break;
    }
    case 12: case 13: case 14: case 15:
        spin = Wrap(static_cast<std::int64_t>(spin) - static_cast<std::int64_t>(speed * 100.0f));
        break;
    case 16: case 17: case 18: case 19:
        spin = Wrap(static_cast<std::int64_t>(spin) - 600);
        break;
    case 20: case 21: case 22: case 23:
        // From 60, the height falls by 7 to 4, then rises to 60, and so on, and the wave is drawn
        // from 28 left of centre.
        if (waveHeight <= 4)
            waveRising = 1;
        if (waveHeight > 59)
            waveRising = 0;
        waveHeight += waveRising ? 7 : -7;
        dstH = static_cast<float>(waveHeight);
        left = sx - 28.0f;
        top = sy - dstH / 2.0f;
        break;
    case 24: case 25: case 26: case 27:
        spin = Wrap(static_cast<std::int64_t>(spin) - 800);
        break;
    case 28: case 29: case 30: case 31:
        spin = Wrap(static_cast<std::int64_t>(spin) + static_cast<std::int64_t>(speed * 300.0f));
        // The flag is set from the first drawn frame on, and Update reads it to skip the world
        // test.
        noWorldCollision = 1;
        break;
    case 32: case 33: case 34: case 35:
        spin = Wrap(static_cast<std::int64_t>(spin) - 500);
        break;
    case 37:
        spin = Wrap(static_cast<std::int64_t>(spin)
                    + static_cast<std::int64_t>(Brimel::Cos16(angle) * speed * 360.0f));
        break;
    case 38:
    case 39:
        if (frameCounter == 1 || frameCounter % 8 == 0) {
            const int heading = Wrap(static_cast<std::int64_t>(angle) + RandSpread(2001) - 1000);
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kFlipBook17, .angle = heading,
                                             .alpha = 250, .scale = 0.1f, .scaleStep = 0.03f});
        }
        if (n == 39)
            noWorldCollision = 1;
        break;
    case 40:
        if (cell < 1)
            cell = 1;
        // Once subCounter passes 2, the cell steps every fourth subCounter and cycles 1 to 4; the
        // second cell drawn at the end pairs 1–3, 2–4, 3–1 and 4–2.
        if (subCounter > 2 && subCounter % 4 == 0 && ++cell > 4)
            cell = 1;
        drawCell = cell;
        break;
    case 55: case 56: case 57: case 58:
        // Patterns 55 to 58 draw cells 46 to 49.
        drawCell = n - 9;
        break;
    case 46:
        drawCell = RandSpread(4);
        spin = Wrap(static_cast<std::int64_t>(spin) + 3000);
        break;
    case 47:
        spin = Wrap(static_cast<std::int64_t>(spin) + 600);
        break;
    case 48:
        drawCell = (subCounter / 4) % 4;
        break;
    case 50:
        // Fades by 20 per draw from frame extra1 - 10 and ends once alpha drops below 1.
        if (static_cast<float>(frameCounter) >= extra1 - 10.0f) {
            alpha -= 20;
            if (alpha < 1) {
                End();
                return;
            }
        }
        break;
    case 51:
    case 52: {
        const float top51 = n == 51 ? 1.5f : 3.0f;
        const float step = n == 51 ? 0.2f : 0.4f;
        if (scale < 0.2f)
            scale = 0.2f;
        // param sets the direction of the swing: the scale rises by step to top51, then falls to
        // 0.2. Pattern 51 ignores walls and 52 does not.
        scale += param == 0 ? step : -step;
        if (scale >= top51)
            param = 1;
        if (scale <= 0.2f)
            param = 0;
        noWorldCollision = n == 51 ? 1 : 0;
        drawScale = scale;
        break;
    }
    case 1:
        spin = Wrap(static_cast<std::int64_t>(spin) + 900);
        break;
    default:
        break;
    }

    int turn = 0;
    // The look decides whether the picture turns with the flight, with spin, or with spin only
    // while falling.
    switch (look->turn) {
    case None: turn = 0; break;
    case Movement: turn = angle; break;
    case Spin: turn = spin; break;
    case MovementOrSpinWhileFalling: turn = fallSpeed != 0.0f ? spin : angle; break;
    }
    const std::uint32_t colour = ColourOf(look->colour, alpha);

    // Rectangle looks use the source rectangle and dstW and dstH; cell looks use drawScale
    // instead.
    if (look->picture == Rect) {
        DrawRect({.slot = look->sheet, .srcX = static_cast<float>(srcX), .srcY = static_cast<float>(srcY),
                  .srcWidth = static_cast<float>(look->srcWidth), .srcHeight = static_cast<float>(look->srcHeight),
                  .dstX = left, .dstY = top, .dstWidth = dstW, .dstHeight = dstH, .priority = kPriority, .angle = turn,
                  .colour = colour});
        return;
    }
    if (n == 49) {
        // The blast ring under the bomb, both centred on the bullet.
        const float ringScale = radius / 15.0f * 2.0f;
        DrawCell({.slot = 71, .cell = (subCounter / 4) % 4, .x = sx, .y = sy, .priority = kPriority + 1,
                  .scaleX = ringScale, .scaleY = ringScale, .colour = ColourOf(kGrey, alpha)});
        DrawCell({.slot = look->sheet, .cell = 0, .x = sx, .y = sy, .priority = kPriority, .scaleX = scale,
                  .scaleY = scale, .colour = colour});
        return;
    }
    DrawCell({.slot = look->sheet, .cell = drawCell, .x = sx, .y = sy, .priority = kPriority, .angle = turn,
              .scaleX = drawScale, .scaleY = drawScale, .colour = colour});
    if (n == 40) {
        const int upper = drawCell < 3 ? drawCell + 2 : drawCell - 2;
        // The second cell sits 20 units above, scaled by the sine of the heading.
        DrawCell({.slot = look->sheet, .cell = upper, .x = sx, .y = sy - 20.0f * Brimel::Sin16(angle),
                  .priority = kPriority, .angle = turn, .scaleX = drawScale, .scaleY = drawScale, .colour = colour});
    }
}
