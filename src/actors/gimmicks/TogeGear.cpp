#include "actors/gimmicks/TogeGear.hpp"

#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr SoundEffectId kCutSound = 55;
// Kinds a saw passes by: the staff roll, the trigger door, the moon piece and the event kinds
// 210, 211 and 213.
constexpr std::array<std::int32_t, 6> kUncut {200, 202, 210, 211, 212, 213};
constexpr std::int32_t kSolidChip = 2;
constexpr std::int32_t kPlatformChip = 5;
constexpr std::int32_t kSpinStep = 800;
constexpr std::array<std::int32_t, 4> kSparkHeadings {0, 0x4000, 0x8000, 0xC000};

// One pair of sprays at (px, py) heading a.
void SawPair(float px, float py, std::int32_t a)
{
    CharacterManager& m = g_CharacterManager;
    m.CreateEffect({.x = px, .y = py, .kind = EffectKind::kParticle, .speed = 11.0f, .angle = a, .cell = 6,
                    .scale = 0.8f, .scaleStep = -0.02f, .life = 60});
    m.CreateEffect({.x = px, .y = py, .kind = EffectKind::kParticle, .speed = 18.0f, .angle = a + 2154, .cell = 6,
                    .scale = 0.8f, .scaleStep = -0.02f, .life = 60});
}

// The sparks of a cut at (px, py): a pair in each of the four axis directions.
void SawSparks(float px, float py)
{
    for (const std::int32_t a : kSparkHeadings)
        SawPair(px, py, a);
}

} // namespace

void TogeGear::Action()
{
    if (static_cast<float>(frameCounter) >= StartDelay())
        MoveOnGround();
}

void TogeGear::Update()
{
    CharacterManager& m = g_CharacterManager;
    const auto cutObject = [&](cEnemyObjectBase& o) {
        if (!o.active || o.removed || o.id == id || std::find(kUncut.begin(), kUncut.end(), o.kind) != kUncut.end())
            return;
        const float d = CharacterManager::Distance(nextX, nextY, o.x, o.y);
        if (d > radius + o.radius)
            return;
        o.removed = 1;
        cSEManager::Play(kCutSound);
        if (o.kind == kind) {
            // Two saws of one kind break each other.
            removed = 1;
            for (const std::int32_t a : kSparkHeadings) {
                SawPair(x, y, a);
                SawPair(o.x, o.y, a);
            }
        } else {
            SawSparks(o.x, o.y);
        }
    };
    // A cut only marks the object (and makes effects, not objects), so no centre moves and the
    // list stands still.
    m.ForEachObjectWithinReach(nextX, nextY, radius, cutObject);
    const auto cut = [&](cMapHitObjectBase& chip) {
        if (chip.kind != kSolidChip && chip.kind != kPlatformChip)
            return;
        if (CharacterManager::Distance(nextX, nextY, chip.x, chip.y) > static_cast<float>(chip.halfSizeX) + radius)
            return;
        m.DestroyChip(chip);
        cSEManager::Play(kCutSound);
        SawSparks(chip.x, chip.y);
    };
    // Chips are only marked here (removed at the end of the frame), so the list stands still.
    if (m.broadPhase && !m.chipBoxesAskew) {
        std::vector<std::int32_t> near;
        m.chipGrid.QueryAround(nextX, nextY, radius, near);
        for (const std::int32_t i : near)
            cut(*m.chips[static_cast<std::size_t>(i)]);
    } else {
        for (const auto& record : m.chips)
            cut(*record);
    }
}

void TogeGear::DrawBlade(float srcX, float srcY)
{
    spin += kSpinStep;
    if (spin > 0xFFFF)
        spin -= 0x10000;
    DrawRect({.slot = kSheet, .srcX = srcX, .srcY = srcY, .srcWidth = kSize, .srcHeight = kSize,
              .dstX = x - g_StageCamera.ScrollX - kSize / 2.0f, .dstY = y - g_StageCamera.ScrollY - kSize / 2.0f,
              .dstWidth = kSize, .dstHeight = kSize, .priority = kPriority, .angle = spin});
}

void TogeGear::Draw() { DrawBlade(384.0f, 96.0f); }
