/*
 * Runs a zone that drops in, opens and releases one needle. It falls from height 1100 by 30 a
 * frame and opens at frame 310. At frame 360 it flashes, plays a sound and flags itself removed.
 * If no more than kCrowdLimit live objects are counted, it also asks for one needle at its spot on
 * a random heading. Draw shows the falling body above a flattened shadow that stays on the ground.
 */
#include "actors/enemies/CreateEnemyZone.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr float kDropHeight = 1100.0f;
constexpr float kDropStep = 30.0f;
constexpr std::int32_t kOpenFrame = 310;
constexpr std::int32_t kReleaseFrame = 360;
constexpr EffectKind kOpenEffect = EffectKind::kStreak;
constexpr EffectKind kReleaseEffect = EffectKind::kSpin;
constexpr SoundEffectId kReleaseSound = 25;
constexpr float kNeedleSpeed = 7.0f;
constexpr std::int32_t kIceBulletKind = 421;
constexpr std::int32_t kHiddenBlockKind = 130;
constexpr std::uint16_t kPriority = DrawPriority::kFrontObjects;
constexpr std::uint16_t kShadowPriority = DrawPriority::kLowShadow;

void EffectAt(const cEnemyObjectBase& o, EffectKind kind)
{
    g_CharacterManager.CreateEffect({.x = o.x, .y = o.y, .kind = kind});
}

} // namespace

void CreateEnemyZone::Action()
{
    // hp is filled from maxHp once, on the first action.
    if (phase == 0) {
        hp = maxHp;
        phase = 1;
    }
    gate = 0;
    // The count is raised to at least 1 so that the height reset below also runs when the count
    // starts at 0.
    if (frameCounter < 1)
        frameCounter = 1;
    if (frameCounter == 1)
        height = kDropHeight;
    // Worked example: 1100/30 is about 36.7, so on the 37th step the height goes below 0 and is
    // clamped to the ground.
    height -= kDropStep;
    if (height <= 0.0f)
        height = 0.0f;

    if (frameCounter == kOpenFrame) {
        SetColor(128, 128, 128);
        // Only look 1 gets the opening effect.
        if (Look() == 1.0f)
            EffectAt(*this, kOpenEffect);
        // Entering variant 1 starts the open animation from its first cell.
        if (variant == 0) {
            variant = 1;
            cell = 0;
            subCounter = 0;
        }
    }
    // Nothing more happens until the release frame.
    if (frameCounter < kReleaseFrame)
        return;

    EffectAt(*this, kReleaseEffect);
    cSEManager::Play(kReleaseSound);
    subCounter = 0;
    variant = 0;
    frameCounter = 0;
    removed = 1;
    wellInView = 0;

    // The zone is already flagged removed, so it does not count itself. Objects count if they are
    // active, not removed, vulnerable (or the hidden block kind), have hp left and are not ice
    // bullets.
    CharacterManager& m = g_CharacterManager;
    int live = 0;
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        cEnemyObjectBase& o = *m.objects[i];
        // `current` points at each object during the count and is set back to this zone before the
        // spawn request.
        m.current = &o;
        if (o.active && !o.removed && (o.vulnerable || o.kind == kHiddenBlockKind) && o.hp > 0.0f
            && o.kind != kIceBulletKind)
            ++live;
    }
    m.current = this;
    // A count equal to kCrowdLimit still spawns. Above it the zone is simply gone with no needle.
    if (live > kCrowdLimit)
        return;
    const int heading = Brimel::RandBelow(65537u);
    m.CreateObject(ObjectRequest {.kind = kNeedleKind,
                                  .param = 0,
                                  .placeMark = 1,
                                  .speed = kNeedleSpeed,
                                  .angle = heading,
                                  .x = x,
                                  .y = y});
}

void CreateEnemyZone::Draw()
{
    scale = 2.0f;
    // With no heading the sign of the speed decides the facing. Otherwise the sign of speed times
    // the cosine of the heading decides it, and a rightward facing draws flipped.
    const bool movingRight =
        Heading() == 0.0f ? speed > 0.0f : speed * Brimel::Cos16(Brimel::SaturatingFloatToInt(Heading())) > 0.0f;
    const int flip = movingRight ? 1 : 0;
    // Looks 0 and 1 use cells 0–4, and look 2 uses cells 5–9. The first cell of each range shows
    // the closed zone.
    const bool firstLook = Look() == 0.0f || Look() == 1.0f;
    const bool secondLook = Look() == 2.0f;
    if (variant != 0) {
        // While open, the cell advances every six subCounter counts and loops 1–4 or 6–9.
        if (subCounter > 5) {
            subCounter = 0;
            ++cell;
        }
        if (firstLook && cell > 4)
            cell = 1;
        else if (secondLook && cell > 9)
            cell = 6;
    } else if (firstLook) {
        cell = 0;
    } else if (secondLook) {
        cell = 5;
    }

    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    // The body is drawn 10 px below its position and raised by the remaining drop height.
    DrawCell({.slot = kSheet, .cell = cell, .x = sx, .y = sy + 10.0f - height, .priority = kPriority, .flip = flip,
              .scaleX = 2.0f, .scaleY = 2.0f, .colour = MakeArgb(255, red, green, blue)});
    int cellWidth = 0;
    int cellHeight = 0;
    // The cell's height places the shadow: it sits cellHeight × 1.2 − 15 px below the position,
    // ignoring the drop height, squashed to 0.6 and drawn in a fixed colour.
    GetSpriteCellSize(kSheet, cellWidth, cellHeight, cell);
    DrawCell({.slot = kSheet, .cell = cell, .x = sx + drawOffsetX,
              .y = static_cast<float>(cellHeight) * 2.0f * 0.6f + sy - 15.0f, .priority = kShadowPriority,
              .angle = spin, .flip = 2, .scaleX = 2.0f, .scaleY = 0.6f, .colour = 0x32000000u});
}
