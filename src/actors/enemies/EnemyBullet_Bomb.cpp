/*
 * Runs the thrown bomb in two phases held in phase. In phase 0 it falls while a fuse counts. In
 * phase 1 it blasts: it grows its radius, tags breakable blocks within reach and is removed after
 * kBlastFrames. Action always slows the sideways speed first and ends with MoveWithGravity. Draw
 * swings the scale between 2.0 and 2.5 every frame but draws only in phase 0.
 */
#include "actors/enemies/EnemyBullet_Bomb.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "world/CharacterManager.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kFuseFrames = 240;
constexpr std::int32_t kBlastFrames = 18;
constexpr float kBlastGrowth = 8.0f;
// The radius grows by kBlastGrowth per frame up to this cap.
constexpr float kBlastRadius = 130.0f;
constexpr std::int32_t kBlastTag = 9;
constexpr SoundEffectId kBlastSound = 45;
// After this many fuse frames, Draw stops cycling cells 0 to 3 and steps one cell every 10
// subCounter, up to 9.
constexpr std::int32_t kLateFuse = 120;
// Blocks a blast breaks.
constexpr std::array<std::int32_t, 3> kBreakableKinds {74, 75, 79};

void ResetCounters(cEnemyObjectBase& o)
{
    o.frameCounter = 0;
    o.subCounter = 0;
    o.auxCounter = 0;
    o.cell = 0;
}

} // namespace

void EnemyBullet_Bomb::Action()
{
    // The throw's sideways speed dies away.
    if (speed > 0.1f)
        speed -= 0.05f;
    else if (speed < -0.1f)
        speed += 0.05f;
    else
        speed = 0.0f;

    if (phase == 0) {
        if (frameCounter == 1)
            fallSpeed = ThrowFallSpeed();
        // Touch tags 5 and 6 remove the bomb with no blast.
        if (touchedTag == 5 || touchedTag == 6)
            removed = 1;
        if (frameCounter >= kFuseFrames || contact == 1) {
            phase = 1;
            // Resetting the counters makes the blast's frame checks count from the switch.
            ResetCounters(*this);
        }
    } else if (phase == 1) {
        vulnerable = 0;
        charging = 1;
        touchedTag = kBlastTag;
        radius += kBlastGrowth;
        if (radius > kBlastRadius)
            radius = kBlastRadius;
        CharacterManager& m = g_CharacterManager;
        if (frameCounter == 1) {
            cSEManager::Play(kBlastSound);
            for (int i = 0; i < 18; ++i) {
                // 18 pulses, spaced 3640 apart, nearly fill a full turn at 20 units from the bomb.
                const int a = i * 3640;
                m.CreateEffect({.x = x + 20.0f * Brimel::Cos16(a), .y = y + 20.0f * Brimel::Sin16(a),
                                .kind = EffectKind::kPulse, .speed = 8.0f, .angle = a, .life = 18});
            }
        }
        if (frameCounter % 3 == 0) {
            const int dx = Brimel::RandBelow(21u) - 10;
            const int dy = Brimel::RandBelow(21u) - 10;
            m.CreateEffect({.x = x + static_cast<float>(dx), .y = y + static_cast<float>(dy),
                            .kind = EffectKind::kInert57});
        }
        // The action runs before the frame's contact reset, which would wipe a tag given now:
        // the blocks take it as a pending tag that the reset hands on to their update.
        const auto blast = [&](cEnemyObjectBase& o) {
            if (!o.active || o.removed)
                return;
            bool breakable = false;
            for (const std::int32_t k : kBreakableKinds)
                breakable = breakable || o.kind == k;
            // A block is hit when the centres are within the sum of the two radii.
            if (breakable && CharacterManager::Distance(x, y, o.x, o.y) <= o.radius + radius)
                o.pendingTouchedTag = kBlastTag;
        };
        m.ForEachObjectWithinReach(x, y, radius, blast);
        if (frameCounter >= kBlastFrames)
            removed = 1;
    }
    MoveWithGravity();
}

void EnemyBullet_Bomb::Draw()
{
    // `param` holds the way the size swings.
    scale += param == 0 ? 0.05f : -0.05f;
    if (scale >= 2.5f) {
        scale = 2.5f;
        param = 1;
    } else if (scale <= 2.0f) {
        scale = 2.0f;
        param = 0;
    }
    if (phase != 0)
        return;
    if (frameCounter < kLateFuse) {
        if (subCounter % 3 == 0 && ++cell >= 4)
            cell = 0;
    } else if (subCounter % 10 == 0 && cell < 9) {
        ++cell;
    }
    DrawSpriteRow(kSheet);
}
